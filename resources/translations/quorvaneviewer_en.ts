<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="es_ES">
<context>
    <name>Guard</name>
    <message>
        <location filename="../../core/arview/ModelGuard.cpp" line="+169"/>
        <source>no es un modelo ni un vídeo que se pueda leer, o sus imágenes superan el tamaño máximo</source>
        <translation>it is not a model or a video that can be read, or its pictures exceed the largest size</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>el lector se detuvo al leerlo: falló o superó su límite de memoria o de tiempo</source>
        <translation>the reader stopped while reading it: it failed or exceeded its memory or time limit</translation>
    </message>
    <message>
        <location filename="../../core/platform/GuardedProcess.cpp" line="+120"/>
        <source>No se puede ejecutar %1, el programa que lee con seguridad el contenido de otras personas: sin él, ese contenido no se abre ni se importa. Vuelva a instalar Quorvane.</source>
        <translation>%1 cannot be run. It is the program that safely reads content from other people: without it, such content is neither opened nor imported. Reinstall Quorvane.</translation>
    </message>
</context>
<context>
    <name>Label3dPropertyDlg</name>
    <message>
        <location filename="../../core/arview/Label3dPropertyDlg.ui" line="+9"/>
        <source>Editar etiqueta</source>
        <translation>Edit label</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Texto</source>
        <translation>Text</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cambiar color de letra...</source>
        <translation>Change text color...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Color de letra...</source>
        <translation>Text color...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Color de fondo...</source>
        <translation>Background color...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tamaño</source>
        <translation>Size</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Altura de las letras, en milímetros de la marca impresa</source>
        <translation>Height of the letters, in millimeters of the printed marker</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+36"/>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>Posición</source>
        <translation>Position</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ángulo</source>
        <translation>Angle</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Dirección del texto alrededor del punto señalado</source>
        <translation>Direction of the text around the point it marks</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Distancia</source>
        <translation>Distance</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Distancia del texto al punto señalado, en milímetros de la marca impresa</source>
        <translation>Distance from the text to the point it marks, in millimeters of the printed marker</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Eliminar</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>Model</name>
    <message>
        <location filename="../../core/model/Messages.h" line="+23"/>
        <source>No se encontraron los siguientes archivos externos referenciados en %1:

%2
</source>
        <translation>The following external files referenced in %1 were not found:

%2
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error importando %1

No se encontró el archivo de material referenciado %2</source>
        <translation>Error importing %1

The referenced material file %2 was not found</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error importando material %1

No se encontró el archivo de textura referenciado %2</source>
        <translation>Error importing material %1

The referenced texture file %2 was not found</translation>
    </message>
</context>
<context>
    <name>Quorvane</name>
    <message>
        <location filename="../../core/arview/Warning.cpp" line="+27"/>
        <location filename="../../core/model/Messages.h" line="+2"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../../core/arview/FrameLoop.cpp" line="+38"/>
        <source>No se detectaron cámaras.</source>
        <translation>No cameras were found.</translation>
    </message>
    <message>
        <location filename="../../core/arview/ProgramSetup.cpp" line="+117"/>
        <source>No se pudo inicializar la cámara.</source>
        <translation>The camera could not be started.</translation>
    </message>
    <message>
        <location filename="../../core/model/Messages.h" line="-19"/>
        <source>No se pudo abrir en modo escritura el fichero %1</source>
        <translation>Could not open the file for writing: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No se pudo abrir en modo lectura el fichero %1</source>
        <translation>Could not open the file for reading: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error procesando archivo%1</source>
        <translation>Error processing the file: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error obteniendo escena.</source>
        <translation>The scene could not be gathered for export.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Por ahora únicamente funcionan en móvil los modelos 3D importados de tipo OBJ.

Los siguientes modelos de la escena NO son válidos:
</source>
        <translation>For now only imported OBJ 3D models work on mobile devices.

The following models of the scene are NOT valid:
</translation>
    </message>
    <message>
        <location filename="../../core/model/ImportRules.cpp" line="+68"/>
        <source>Todos los formatos admitidos (%1)</source>
        <translation>All supported formats (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modelos 3D (%1)</source>
        <translation>3D models (%1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vídeos (%1)</source>
        <translation>Videos (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Imágenes (%1)</source>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <location filename="../../core/platform/PlatformPaths.cpp" line="+114"/>
        <source>Mis modelos Quorvane</source>
        <translation>My Quorvane models</translation>
    </message>
</context>
<context>
    <name>QuorvaneDotCom</name>
    <message>
        <location filename="../../core/online/QuorvaneDotCom.cpp" line="+117"/>
        <source>No hay ningún servicio para compartir configurado: indique su dirección (http://servidor:puerto) en la variable de entorno %1 o en la clave &quot;%2&quot; de la configuración.</source>
        <translation>No sharing service is configured: give its address (http://server:port) in the environment variable %1 or in the setting &quot;%2&quot;.</translation>
    </message>
    <message>
        <location filename="../../core/online/ServiceAnswer.cpp" line="+60"/>
        <source>El servidor está ocupado: vuelva a intentarlo dentro de %1 segundos.</source>
        <translation>The server is busy: try again in %1 seconds.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>El servidor está ocupado: vuelva a intentarlo dentro de unos segundos.</source>
        <translation>The server is busy: try again in a few seconds.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>El servidor respondió con el código HTTP %1 sin dar un motivo.</source>
        <translation>The server answered with HTTP code %1 without giving a reason.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>El servidor no respondió a tiempo.</source>
        <translation>The server did not answer in time.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No se obtuvo respuesta del servidor.</source>
        <translation>No answer from the server.</translation>
    </message>
</context>
<context>
    <name>QuorvaneViewer</name>
    <message>
        <location filename="../../viewer/ArchiveOpening.cpp" line="+25"/>
        <source>el modelo ocuparía más de %1 al desempaquetarse</source>
        <translation>the model would take more than %1 once unpacked</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>no queda espacio libre suficiente en el disco para desempaquetar el modelo</source>
        <translation>there is not enough free disk space to unpack the model</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>El fichero %1 no es una escena de Quorvane Viewer (.qvx2).</source>
        <translation>The file %1 is not a Quorvane Viewer scene (.qvx2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No se abrió la escena %1: sus modelos ocuparían %2 al desempaquetarse y no queda espacio libre suficiente en el disco.</source>
        <translation>The scene %1 was not opened: its models would take %2 once unpacked, and there is not enough free disk space.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No se abrió la escena %1: sus modelos ocuparían %2 al desempaquetarse, más de los %3 que admite una escena.</source>
        <translation>The scene %1 was not opened: its models would take %2 once unpacked, more than the %3 a scene may take.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Esta versión no sabe leer la escena: el fichero está dañado o se hizo con una versión más reciente de Quorvane.</source>
        <translation>This version cannot read the scene: the file is damaged or was made with a newer version of Quorvane.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>El fichero está incompleto o dañado: se muestra lo que se pudo leer.</source>
        <translation>The file is incomplete or damaged: what could be read is shown.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No se pudo mostrar el contenido de la marca %1.</source>
        <translation>The content of marker %1 could not be shown.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No se pudo mostrar el contenido de las marcas %1.</source>
        <translation>The content of markers %1 could not be shown.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motivo: %1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Marca %1: %2</source>
        <translation>Marker %1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Etiquetas omitidas: %1 (se admiten como mucho %2 por marca y %3 por escena).</source>
        <translation>Labels left out: %1 (at most %2 per marker and %3 per scene are kept).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No se pudo abrir toda la escena %1.</source>
        <translation>The scene %1 could not be opened completely.</translation>
    </message>
    <message>
        <location filename="../../viewer/QuorvaneViewer.cpp" line="+219"/>
        <source>Quorvane Viewer</source>
        <translation>Quorvane Viewer</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>No se pudo escribir la hoja de marcas %1</source>
        <translation>The marker sheet %1 could not be written</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No se encontró ningún programa para abrir la hoja de marcas %1</source>
        <translation>No program was found to open the marker sheet %1</translation>
    </message>
    <message>
        <location filename="../../viewer/SceneLookup.cpp" line="+24"/>
        <source>No se encontró el fichero indicado por línea de comandos: %1</source>
        <translation>The file given on the command line was not found: %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No se encontró el fichero de escena por defecto: %1</source>
        <translation>The default scene file was not found: %1</translation>
    </message>
</context>
<context>
    <name>QuorvaneViewerClass</name>
    <message>
        <location filename="../../viewer/QuorvaneViewer.ui" line="+10"/>
        <source>Quorvane Viewer</source>
        <translation>Quorvane Viewer</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Pantalla completa</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ir a pantalla completa</source>
        <translation>Go full screen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alt+Return</source>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Estabilizar</source>
        <translation>Stabilize</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Suaviza el temblor del contenido y lo mantiene un instante cuando algo tapa la marca</source>
        <translation>Smooths out the shaking of the content and holds it for a moment when something covers the marker</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Guardar imagen de la vista...</source>
        <translation>Save picture of the view...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>ShowStartupDialog</source>
        <translation>Show the start-up dialog</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F1</source>
        <translation>F1</translation>
    </message>
</context>
<context>
    <name>StartupDlg</name>
    <message>
        <location filename="../../viewer/StartupDlg.ui" line="+11"/>
        <source>Quorvane Viewer</source>
        <translation>Quorvane Viewer</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Imprime
las marcas</source>
        <translation>Print
the markers</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Ajusta
la cámara</source>
        <translation>Adjust
the camera</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Empezar</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cargando...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Mostrar al inicio</source>
        <translation>Show at start-up</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&lt;span style=&quot;font-family:Arial; font-size:8pt;&quot;&gt;Pulsa &lt;b style=&quot;color:#000000;&quot;&gt;F1&lt;/b&gt; para mostrar la ayuda&lt;/span&gt;</source>
        <translation>&lt;span style=&quot;font-family:Arial; font-size:8pt;&quot;&gt;Press &lt;b style=&quot;color:#000000;&quot;&gt;F1&lt;/b&gt; to show the help&lt;/span&gt;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
</context>
<context>
    <name>ViewPicture</name>
    <message>
        <location filename="../../core/arview/ViewPicture.cpp" line="+43"/>
        <source>Guardar imagen de la vista</source>
        <translation>Save picture of the view</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Imágenes PNG (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No se pudo guardar la imagen en %1. Compruebe que la carpeta existe y que puede escribir en ella.</source>
        <translation>The picture could not be saved to %1. Check that the folder exists and that you can write to it.</translation>
    </message>
</context>
<context>
    <name>quorvane::Label3dPropertyDlg</name>
    <message>
        <location filename="../../core/arview/Label3dPropertyDlg.cpp" line="+97"/>
        <source>Color de fuente</source>
        <translation>Text color</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Color de fondo</source>
        <translation>Background color</translation>
    </message>
</context>
<context>
    <name>quorvane::ViewerWidget</name>
    <message>
        <location filename="../../core/arview/ViewerWidget.cpp" line="+145"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>failed getGLWidget()</source>
        <translation>The 3D view could not be created (no OpenGL widget).</translation>
    </message>
    <message>
        <location line="+491"/>
        <source>Escribe aquí...</source>
        <translation>Type here...</translation>
    </message>
</context>
<context>
    <name>selectionDialog</name>
    <message>
        <location filename="../../core/arview/selectionDialog.ui" line="+9"/>
        <source>Selección</source>
        <translation>Choose</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Opciones</source>
        <translation>Options</translation>
    </message>
</context>
</TS>
