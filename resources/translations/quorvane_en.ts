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
    <name>MarkerBoard</name>
    <message>
        <location filename="../../author/core/BoardEdit.cpp" line="+11"/>
        <source>asociación de modelo</source>
        <translation>placing a model</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>borrado de marca</source>
        <translation>clearing a marker</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>borrado de todas las marcas</source>
        <translation>clearing all markers</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>rotación</source>
        <translation>rotation</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>escalado</source>
        <translation>scaling</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>traslación</source>
        <translation>move</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>rotación a cero</source>
        <translation>rotation reset</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>escala inicial</source>
        <translation>scale reset</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>posición inicial</source>
        <translation>position reset</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>transformación inicial</source>
        <translation>rotation, scale and position reset</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>escalado automático</source>
        <translation>automatic scaling</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>traslación automática</source>
        <translation>automatic placing</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>nueva etiqueta</source>
        <translation>new label</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>edición de etiqueta</source>
        <translation>label edit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>borrado de etiqueta</source>
        <translation>label deletion</translation>
    </message>
</context>
<context>
    <name>Model</name>
    <message>
        <location filename="../../author/core/ModelImporter.cpp" line="+57"/>
        <source>El lector del modelo se detuvo: el fichero no se puede importar.</source>
        <translation>The model reader stopped: the file cannot be imported.</translation>
    </message>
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
        <location filename="../../author/ImportBatch.cpp" line="+26"/>
        <location filename="../../author/Quorvane.cpp" line="+32"/>
        <location filename="../../author/QuorvaneLibrary.cpp" line="+123"/>
        <location filename="../../core/arview/Warning.cpp" line="+27"/>
        <location filename="../../core/model/Messages.h" line="+2"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>No se pudo importar el modelo.

%1</source>
        <translation>The model could not be imported.

%1</translation>
    </message>
    <message>
        <location filename="../../author/core/LibraryImport.cpp" line="+95"/>
        <source>no existe o no es un archivo</source>
        <translation>it does not exist or is not a file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ya existe %1 en la carpeta de destino y se conservó</source>
        <translation>%1 already exists in the destination folder and was kept</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>la importación se detuvo antes de llegar a este archivo</source>
        <translation>the import stopped before reaching this file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>no se pudo guardar el modelo; asegúrese de tener permiso de escritura en el directorio de importación</source>
        <translation>the model could not be saved; make sure you have write permission in the import folder</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>no es un modelo 3D, una imagen o un vídeo que se pueda leer</source>
        <translation>it is not a 3D model, picture or video that can be read</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no se pudo escribir; asegúrese de tener permiso de escritura en el directorio de importación</source>
        <translation>it could not be written; make sure you have write permission in the import folder</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../author/ImportBatch.cpp" line="+14"/>
        <source>Motivo: %1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>… y %1 más</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>en la biblioteca como %1</source>
        <translation>in the library as %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Se importaron %1 de %2 archivos.</source>
        <translation>%1 of %2 files were imported.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No importados:</source>
        <translation>Not imported:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Omitidos:</source>
        <translation>Skipped:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Importados:</source>
        <translation>Imported:</translation>
    </message>
    <message>
        <location filename="../../author/ImportBatch.cpp" line="+12"/>
        <source>Detener</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+63"/>
        <source>Importar modelos</source>
        <translation>Import models</translation>
    </message>
    <message>
        <location line="-50"/>
        <source>Importando archivo %1 de %2:
%3</source>
        <translation>Importing file %1 of %2:
%3</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Alerta</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ya existe el modelo %1 en la carpeta de destino.

¿Desea sobreescribirlo con el archivo %2?</source>
        <translation>The model %1 already exists in the destination folder.

Do you want to overwrite it with the file %2?</translation>
    </message>
    <message>
        <location line="-51"/>
        <source>No se pudo importar el modelo.

El fichero %1 no es un modelo 3D, una imagen o un vídeo que se pueda leer.</source>
        <translation>The model could not be imported.

The file %1 is not a 3D model, picture or video that can be read.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No se pudo importar el modelo.

Asegúrese de tener permiso de escritura en el directorio de importación.</source>
        <translation>The model could not be imported.

Make sure you have write permission in the import folder.</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>No se pudo guardar el modelo.

Asegúrese de tener permiso de escritura en el directorio de importación.</source>
        <translation>The model could not be saved.

Make sure you have write permission in the import folder.</translation>
    </message>
    <message>
        <location filename="../../author/Quorvane.cpp" line="+11"/>
        <location filename="../../author/QuorvaneEditing.cpp" line="+183"/>
        <source>Quorvane Author</source>
        <translation>Quorvane Author</translation>
    </message>
    <message>
        <location line="+147"/>
        <source>Abrir imagen</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>No se encontró el fichero indicado por línea de comandos: %1</source>
        <translation>The file given on the command line was not found: %1</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>La imagen %1 es demasiado grande (más de %2 × %2 píxeles).</source>
        <translation>The picture %1 is too large (more than %2 × %2 pixels).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>El fichero %1 no es una imagen que se pueda abrir.</source>
        <translation>The file %1 is not a picture that can be opened.</translation>
    </message>
    <message>
        <location filename="../../core/arview/FrameLoop.cpp" line="+38"/>
        <source>No se detectaron cámaras.</source>
        <translation>No cameras were found.</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneCommands.cpp" line="+23"/>
        <source>Idioma</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Idioma cambiado a español.
Reinicie la aplicación para hacer efectivo el cambio.</source>
        <translation>Idioma cambiado a español.
Reinicie la aplicación para hacer efectivo el cambio.</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+6"/>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Language changed to English.
Restart the application to apply changes.</source>
        <translation>Language changed to English.
Restart the application to apply changes.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Language changed to Chinese.
Restart the application to apply changes.</source>
        <translation>Language changed to Chinese.
Restart the application to apply changes.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Nueva versión</source>
        <translation>New version</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Existe una nueva versión de Quorvane Author, ¿quieres ir a la página a descargarla? Se cerrará Quorvane Author.</source>
        <translation>A new version of Quorvane Author is available. Do you want to go to its download page? Quorvane Author will close.</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneLibrary.cpp" line="-48"/>
        <source>Seleccione el modelo a importar</source>
        <translation>Select the model to import</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Precaución</source>
        <translation>Caution</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>El modelo elegido se eliminará de la biblioteca y del disco duro. ¿Desea continuar?</source>
        <translation>The chosen model will be deleted from the library and from the disk. Do you want to continue?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>El modelo %1 está en la escena abierta, en las marcas %2. Se eliminará de la biblioteca y del disco duro, y la escena ya no podrá abrirlo. ¿Desea continuar?</source>
        <translation>The model %1 is in the open scene, on the markers %2. It will be deleted from the library and from the disk, and the scene will no longer be able to open it. Do you want to continue?</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>No se pudo eliminar %1.
Compruebe que el fichero no está siendo usado y que tiene permisos de borrado.</source>
        <translation>%1 could not be deleted.
Check that the file is not in use and that you have permission to delete it.</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneScene.cpp" line="+27"/>
        <source>Guardar Escena</source>
        <translation>Save Scene</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Escenas (*.qvs2)</source>
        <translation>Scenes (*.qvs2)</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Cargar Escena</source>
        <translation>Open Scene</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Escenas (*.qvs *.qvs2)</source>
        <translation>Scenes (*.qvs *.qvs2)</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>El fichero de escena %1 está vacío: no contiene ninguna marca.</source>
        <translation>The scene file %1 is empty: it holds no marker.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>El fichero de escena %1 está incompleto: solo %2 de las %3 marcas se leyeron enteras; las demás quedan vacías o con valores a cero.</source>
        <translation>The scene file %1 is incomplete: only %2 of the %3 markers were read whole; the others stay empty or with values of zero.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Etiquetas omitidas: %1 (se admiten como mucho %2 por marca y %3 por escena).</source>
        <translation>Labels left out: %1 (at most %2 per marker and %3 per scene are kept).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No se pudieron abrir los siguientes modelos de la escena; sus marcas quedan vacías:

%1</source>
        <translation>The following models of the scene could not be opened; their markers stay empty:

%1</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneEditing.cpp" line="-154"/>
        <source>Deshacer</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Rehacer</source>
        <translation>Redo</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Guardar escena</source>
        <translation>Save scene</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>La escena tiene cambios sin guardar. ¿Desea guardarlos?</source>
        <translation>The scene has unsaved changes. Do you want to save them?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Guardar</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No guardar</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Ninguna escena reciente</source>
        <translation>No recent scenes</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Pulsa el botón de vídeo para ver la cámara</source>
        <translation>Press the video button to see the camera</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Arrastra un modelo a una marca</source>
        <translation>Drag a model onto a marker</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Marcas a la vista: %1 (con modelo: %2)</source>
        <translation>Markers in view: %1 (with a model: %2)</translation>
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
        <location filename="../../author/QuorvaneMarkerPanel.cpp" line="+123"/>
        <source>No se pudo abrir el modelo %1; la marca queda como estaba.</source>
        <translation>The model %1 could not be opened; the marker stays as it was.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Se borraron todas las marcas. Ctrl+Z lo deshace.</source>
        <translation>All markers were cleared. Ctrl+Z undoes it.</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneContextMenus.cpp" line="+37"/>
        <location line="+54"/>
        <source>Eliminar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location line="-39"/>
        <source>Borrar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Restablecer rotación, escala y posición</source>
        <translation>Reset rotation, scale and position</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Añadir etiqueta...</source>
        <translation>Add label...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Importar...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mostrar en la carpeta</source>
        <translation>Show in folder</translation>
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
    <name>QuorvaneClass</name>
    <message>
        <location filename="../../author/Quorvane.ui" line="+9"/>
        <source>Quorvane Author</source>
        <translation>Quorvane Author</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Usar imagen</source>
        <translation>Use a picture</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Usar fuente de video</source>
        <translation>Use the video source</translation>
    </message>
    <message>
        <location line="+14"/>
        <source> Marcas RA </source>
        <translation> AR markers </translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Borrar asociación de la marca seleccionada</source>
        <translation>Clear the content of the selected marker</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Borrar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Borrar las asociaciones de todas las marcas</source>
        <translation>Clear the content of all markers</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Borrar todo</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Abrir la hoja imprimible de la marca seleccionada</source>
        <translation>Open the printable sheet of the selected marker</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <location line="+10"/>
        <source> Biblioteca de modelos </source>
        <translation> Model library </translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Importar...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Eliminar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Animación</source>
        <translation>Animation</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Iniciar la animación desde el principio</source>
        <translation>Play the animation from the start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parar la animación</source>
        <translation>Stop the animation</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Rotación </source>
        <translation> Rotation </translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>Rotar modelo</source>
        <translation>Rotate the model</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Deshacer rotaciones</source>
        <translation>Undo the rotations</translation>
    </message>
    <message>
        <location line="+14"/>
        <source> Escalado </source>
        <translation> Scale </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Escala el modelo al tamaño de la marca.
Para modelos muy grandes o pequeños.</source>
        <translation>Scales the model to the size of the marker.
For very large or very small models.</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+12"/>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Escribe, usa los botones o la rueda del ratón 
 para establecer el escalado del modelo</source>
        <translation>Type, or use the buttons or the mouse wheel 
 to set the scale of the model</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Deshacer escalado</source>
        <translation>Undo the scaling</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Traslación </source>
        <translation> Move </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Posiciona el modelo centrado y descansando sobre la marca.
Para modelos desplazados y para asegurarse de que el modelo descansa sobre la marca, ya que manualmente es difícil hacerlo.</source>
        <translation>Centers the model and sets it down on the marker.
For off-center models, and to make sure the model rests on the marker, which is hard to do by hand.</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+1"/>
        <source>Trasladar modelo</source>
        <translation>Move the model</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Subir</source>
        <translation>Move up</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Deshacer traslación</source>
        <translation>Undo the move</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Bajar</source>
        <translation>Move down</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Redes sociales </source>
        <translation> Social networks </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compartir</source>
        <translation>Share</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Fichero</source>
        <translation>File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Abrir reciente</source>
        <translation>Open recent</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Editar</source>
        <translation>Edit</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cámara</source>
        <translation>Camera</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Ver</source>
        <translation>View</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Ayuda</source>
        <translation>Help</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Nueva escena</source>
        <translation>New scene</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cargar escena...</source>
        <translation>Open scene...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Guardar escena</source>
        <translation>Save scene</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Guardar escena como...</source>
        <translation>Save scene as...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Exportar a Viewer...</source>
        <translation>Export to Viewer...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exportar a Viewer para móviles...</source>
        <translation>Export to Viewer for mobile devices...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Biblioteca de modelos...</source>
        <translation>Model library...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gestionar la biblioteca de modelos</source>
        <translation>Manage the model library</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Importar modelo...</source>
        <translation>Import model...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Importar modelo a la biblioteca</source>
        <translation>Import a model into the library</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Salir</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Seleccionar...</source>
        <translation>Select...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Invertir</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Guardar imagen de la vista...</source>
        <translation>Save picture of the view...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Guarda como imagen PNG lo que se ve ahora: la cámara con los modelos y las etiquetas</source>
        <translation>Saves what is shown now as a PNG picture: the camera picture with the models and labels</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Estabilizar</source>
        <translation>Stabilize</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Suaviza el temblor del contenido y lo mantiene un instante cuando algo tapa la marca</source>
        <translation>Smooths out the shaking of the content and holds it for a moment when something covers the marker</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Detección mejorada</source>
        <translation>Enhanced detection</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encuentra también las marcas con poca luz, lejanas o muy inclinadas</source>
        <translation>Also finds markers in poor light, far away or at steep angles</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ocultar paneles</source>
        <translation>Hide panels</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Oculta los paneles laterales</source>
        <translation>Hides the side panels</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alt+H</source>
        <translation>Alt+H</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Pantalla completa</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Visualizar aplicación usando toda la pantalla</source>
        <translation>Show the application on the whole screen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alt+Return</source>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Español</source>
        <translation>Español</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Etiquetas...</source>
        <translation>Labels...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Acerca de Quorvane Author...</source>
        <translation>About Quorvane Author...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Manual de referencia</source>
        <translation>Reference manual</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Compartir escena viewer...</source>
        <translation>Share Viewer scene...</translation>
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
    <name>aboutDlg</name>
    <message>
        <location filename="../../author/aboutDlg.ui" line="+9"/>
        <source>Acerca de Quorvane Author</source>
        <translation>About Quorvane Author</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Enviar estadísticas de uso anónimas</source>
        <translation>Send anonymous usage statistics</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../../author/aboutDlg.cpp" line="+36"/>
        <source>Realidad aumentada sobre marcas impresas</source>
        <translation>Augmented reality on printed markers</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>ventanas, ficheros y red</source>
        <translation>windows, files and network</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>la vista 3D</source>
        <translation>the 3D view</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>la cámara y los vídeos</source>
        <translation>the camera and videos</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>la importación de modelos 3D</source>
        <translation>importing 3D models</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>las texturas de los modelos 3DS</source>
        <translation>the textures of 3DS models</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>la compresión de modelos y escenas</source>
        <translation>compressing models and scenes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>el texto de las etiquetas</source>
        <translation>the text of the labels</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&lt;h3&gt;Quorvane Author %1&lt;/h3&gt;&lt;p&gt;Número de versión %2.&lt;/p&gt;&lt;p&gt;Ponga modelos 3D, imágenes y vídeos sobre marcas impresas y véalos sobre la cámara. Exporte la escena para Quorvane Viewer o para visores móviles, y compártala con su servicio para compartir.&lt;/p&gt;&lt;p&gt;Quorvane Author se apoya en estas bibliotecas, cada una con su licencia:&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Quorvane Author %1&lt;/h3&gt;&lt;p&gt;Version number %2.&lt;/p&gt;&lt;p&gt;Put 3D models, pictures and videos on printed markers and see them over the camera picture. Export the scene for Quorvane Viewer or for mobile viewers, and share it through your sharing service.&lt;/p&gt;&lt;p&gt;Quorvane Author builds on these libraries, each under its own license:&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&lt;p&gt;Las estadísticas de uso solo se envían al recolector que se haya configurado, y nunca si usted las desactiva aquí.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Usage statistics are sent only to the collector that has been configured, and never if you turn them off here.&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No hay ningún recolector de estadísticas configurado: no se envía nada.</source>
        <translation>No statistics collector is configured: nothing is sent.</translation>
    </message>
</context>
<context>
    <name>bibliotecaDlg</name>
    <message>
        <location filename="../../author/bibliotecaDlg.ui" line="+9"/>
        <source>Biblioteca de modelos</source>
        <translation>Model library</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Directorio de importación de modelos</source>
        <translation>Model import folder</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Directorio</source>
        <translation>Folder</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Añadir un nuevo directorio</source>
        <translation>Add a new folder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Añadir...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Eliminar directorios seleccionados</source>
        <translation>Remove the selected folders</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Eliminar</source>
        <translation>Remove</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../author/bibliotecaDlg.cpp" line="+59"/>
        <source>Seleccionar directorio</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+25"/>
        <location line="+8"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="-32"/>
        <source>El directorio elegido ya pertenece a la biblioteca.</source>
        <translation>The chosen folder already belongs to the library.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Seleccionar directorio de importación de modelos</source>
        <translation>Select the model import folder</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No se pudo completar la prueba de escritura en el directorio de importación elegido: %1 </source>
        <translation>The write test in the chosen import folder could not be completed: %1 </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No se pudo completar la prueba de borrado en el directorio de importación elegido: %1 </source>
        <translation>The delete test in the chosen import folder could not be completed: %1 </translation>
    </message>
</context>
<context>
    <name>etiquetasInfoDlg</name>
    <message>
        <location filename="../../author/etiquetasInfoDlg.ui" line="+9"/>
        <source>Etiquetas</source>
        <translation>Labels</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Volver a mostrar</source>
        <translation>Show this again</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../author/etiquetasInfoDlg.cpp" line="+9"/>
        <source>&lt;h3 style=&quot;color:#ff5500;&quot;&gt;Etiquetas&lt;/h3&gt;&lt;p&gt;Ahora puede añadir etiquetas de texto 3D a su modelo.&lt;/p&gt;&lt;p&gt;Haga doble clic con el botón izquierdo del ratón sobre la parte del modelo 3D donde quiera anclar la etiqueta. Se abrirá una ventana flotante en la que puede escribir el texto y elegir su tamaño, sus colores y su posición.&lt;/p&gt;</source>
        <translation>&lt;h3 style=&quot;color:#ff5500;&quot;&gt;Labels&lt;/h3&gt;&lt;p&gt;You can now add 3D text labels to your model.&lt;/p&gt;&lt;p&gt;Double-click with the left mouse button on the part of the 3D model where you want to anchor the label. A floating window opens in which you can type the text and choose its size, its colors and its position.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>exportarEscenaDlg</name>
    <message>
        <location filename="../../author/exportarEscenaDlg.ui" line="+9"/>
        <location filename="../../author/core/SceneExport.cpp" line="+12"/>
        <source>Exportar a viewer...</source>
        <translation>Export to Viewer...</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../../author/exportarEscenaDlg.cpp" line="+46"/>
        <source> Credenciales </source>
        <translation> Account </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Usuario</source>
        <translation>User name</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Conectar</source>
        <translation>Log in</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../author/exportarEscenaDlg.cpp" line="+87"/>
        <source>Ningún usuario conectado.</source>
        <translation>No user logged in.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source> Escena </source>
        <translation> Scene </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Nombre al compartir</source>
        <translation>Name when shared</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Logo personalizado</source>
        <translation>Custom logo</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cambiar logo...</source>
        <translation>Change logo...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No usar logo</source>
        <translation>No logo</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Compartir</source>
        <translation>Share</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Guardar</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../../author/exportarEscenaDlg.cpp" line="-87"/>
        <source> Credenciales %1 </source>
        <translation> Account at %1 </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Recuperar contraseña</source>
        <translation>Recover password</translation>
    </message>
    <message>
        <location line="+50"/>
        <location line="+5"/>
        <source>Escena</source>
        <translation>Scene</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Si el problema continúa, consulte a quien administra el servicio para compartir (%1).</source>
        <translation>If the problem persists, ask whoever runs the sharing service (%1).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 está online.</source>
        <translation>%1 is logged in.</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Usuario o contraseña no válidos
</source>
        <translation>Invalid user name or password
</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No se obtuvo respuesta del servicio de autenticación.
Asegurese de tener conexión a internet e inténtelo de nuevo
</source>
        <translation>No answer from the login service.
Make sure you are connected to the internet and try again
</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Seleccionar fichero</source>
        <translation>Select file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Imágenes (*.bmp *.jpg *.jpeg *.png)</source>
        <translation>Pictures (*.bmp *.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No se puede usar como logo el fichero %1: no es una imagen que se pueda leer.</source>
        <translation>The file %1 cannot be used as a logo: it is not a picture that can be read.</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Para compartir la escena introduzca el usuario y la contraseña de su cuenta en %1 y pulse &quot;Conectar&quot;.</source>
        <translation>To share the scene, enter the user name and password of your account at %1 and press &quot;Log in&quot;.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Ha excedido el tamaño máximo de escena (max 50 MB).

La escena ocupa %1 MB.

Reduzca el tamaño de la escena y vuelva a intentarlo.</source>
        <translation>The scene is larger than the maximum size (50 MB at most).

The scene takes %1 MB.

Make the scene smaller and try again.</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Ocurrió un error tratando de guardar la escena antes de compartirla.
Inténtelo de nuevo.</source>
        <translation>An error occurred while saving the scene before sharing it.
Please try again.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>No se obtuvo respuesta del servidor.</source>
        <translation>No answer from the server.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ocurrió un error tratando de subir la escena.
El servidor devolvió el siguiente error:

	%1

Inténtelo de nuevo.</source>
        <translation>An error occurred while uploading the scene.
The server returned the following error:

	%1

Please try again.</translation>
    </message>
    <message>
        <location filename="../../author/core/SceneExport.cpp" line="+1"/>
        <source>Exportar Escena</source>
        <translation>Export Scene</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Escenas (*.qvx2)</source>
        <translation>Scenes (*.qvx2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exportar a viewer para móviles...</source>
        <translation>Export to Viewer for mobile devices...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exportar Escena QVM2</source>
        <translation>Export QVM2 Scene</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Escenas (*.qvm2)</source>
        <translation>Scenes (*.qvm2)</translation>
    </message>
</context>
<context>
    <name>myListWidget</name>
    <message>
        <location filename="../../author/myListWidget.ui" line="+9"/>
        <source>Lista</source>
        <translation>List</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Borrar el filtro</source>
        <translation>Clear the filter</translation>
    </message>
</context>
<context>
    <name>procesandoWidget</name>
    <message>
        <location filename="../../author/procesandoWidget.ui" line="+9"/>
        <location filename="../../author/procesandoWidget.cpp" line="+13"/>
        <location filename="../../author/UploadDisplay.cpp" line="+24"/>
        <source>Subiendo escena</source>
        <translation>Uploading the scene</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../../author/procesandoWidget.cpp" line="+1"/>
        <source>Este proceso puede tardar varios minutos dependiendo del tamaño de la escena y de la velocidad de su conexión</source>
        <translation>This may take several minutes, depending on the size of the scene and the speed of your connection</translation>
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
<context>
    <name>shareInfoDlg</name>
    <message>
        <location filename="../../author/shareInfoDlg.ui" line="+9"/>
        <source>Compartir...</source>
        <translation>Share...</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Volver a mostrar</source>
        <translation>Show this again</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Continuar</source>
        <translation>Continue</translation>
    </message>
    <message>
        <location filename="../../author/shareInfoDlg.cpp" line="+12"/>
        <source>&lt;p&gt;&lt;b&gt;Comparta sus escenas&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Para compartir una escena en las redes sociales necesita una cuenta de usuario en el servicio para compartir de su centro o de su equipo. Pida la cuenta a quien lo administra: es quien le da de alta con un usuario y una contraseña.&lt;/p&gt;&lt;p&gt;Después, entre con ellos en la ventana de exportación y pulse &quot;Compartir&quot;: la escena se sube y su página se abre en el navegador, con un enlace y un código QR para verla en otros equipos.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Share your scenes&lt;/b&gt;&lt;/p&gt;&lt;p&gt;To share a scene on social networks you need a user account on the sharing service of your school or team. Ask whoever runs it for an account: they sign you up with a user name and a password.&lt;/p&gt;&lt;p&gt;Then log in with them in the export window and press &quot;Share&quot;: the scene is uploaded and its page opens in the browser, with a link and a QR code to view it on other devices.&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&lt;p&gt;Servicio para compartir: &lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Sharing service: &lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
</context>
</TS>
