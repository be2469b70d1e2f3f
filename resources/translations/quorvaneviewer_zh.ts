<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="es_ES">
<context>
    <name>Guard</name>
    <message>
        <location filename="../../core/arview/ModelGuard.cpp" line="+169"/>
        <source>no es un modelo ni un vídeo que se pueda leer, o sus imágenes superan el tamaño máximo</source>
        <translation>它不是可读取的模型或视频，或者其图片超过了最大尺寸</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>el lector se detuvo al leerlo: falló o superó su límite de memoria o de tiempo</source>
        <translation>读取时读取器停止：它出错了，或超出了内存或时间限制</translation>
    </message>
    <message>
        <location filename="../../core/platform/GuardedProcess.cpp" line="+120"/>
        <source>No se puede ejecutar %1, el programa que lee con seguridad el contenido de otras personas: sin él, ese contenido no se abre ni se importa. Vuelva a instalar Quorvane.</source>
        <translation>无法运行 %1，它是安全读取他人内容的程序：没有它，此类内容既不会打开，也不会导入。请重新安装 Quorvane。</translation>
    </message>
</context>
<context>
    <name>Label3dPropertyDlg</name>
    <message>
        <location filename="../../core/arview/Label3dPropertyDlg.ui" line="+9"/>
        <source>Editar etiqueta</source>
        <translation>编辑标签</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Texto</source>
        <translation>文字</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cambiar color de letra...</source>
        <translation>更改文字颜色...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Color de letra...</source>
        <translation>文字颜色...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Color de fondo...</source>
        <translation>背景颜色...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tamaño</source>
        <translation>大小</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Altura de las letras, en milímetros de la marca impresa</source>
        <translation>文字高度，以打印标记上的毫米计</translation>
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
        <translation>位置</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ángulo</source>
        <translation>角度</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Dirección del texto alrededor del punto señalado</source>
        <translation>文字围绕所指位置的方向</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Distancia</source>
        <translation>距离</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Distancia del texto al punto señalado, en milímetros de la marca impresa</source>
        <translation>文字到所指位置的距离，以打印标记上的毫米计</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Eliminar</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>Model</name>
    <message>
        <location filename="../../core/model/Messages.h" line="+23"/>
        <source>No se encontraron los siguientes archivos externos referenciados en %1:

%2
</source>
        <translation>未找到 %1 中引用的以下外部文件：

%2
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error importando %1

No se encontró el archivo de material referenciado %2</source>
        <translation>导入 %1 时出错

未找到引用的材质文件 %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error importando material %1

No se encontró el archivo de textura referenciado %2</source>
        <translation>导入材质 %1 时出错

未找到引用的纹理文件 %2</translation>
    </message>
</context>
<context>
    <name>Quorvane</name>
    <message>
        <location filename="../../core/arview/Warning.cpp" line="+27"/>
        <location filename="../../core/model/Messages.h" line="+2"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../../core/arview/FrameLoop.cpp" line="+38"/>
        <source>No se detectaron cámaras.</source>
        <translation>未检测到摄像头。</translation>
    </message>
    <message>
        <location filename="../../core/arview/ProgramSetup.cpp" line="+117"/>
        <source>No se pudo inicializar la cámara.</source>
        <translation>无法启动摄像头。</translation>
    </message>
    <message>
        <location filename="../../core/model/Messages.h" line="-19"/>
        <source>No se pudo abrir en modo escritura el fichero %1</source>
        <translation>无法以写入方式打开文件：%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No se pudo abrir en modo lectura el fichero %1</source>
        <translation>无法以读取方式打开文件：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error procesando archivo%1</source>
        <translation>处理文件时出错：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error obteniendo escena.</source>
        <translation>无法获取要导出的场景。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Por ahora únicamente funcionan en móvil los modelos 3D importados de tipo OBJ.

Los siguientes modelos de la escena NO son válidos:
</source>
        <translation>目前只有导入的 OBJ 类型三维模型可在移动设备上使用。

场景中的以下模型不可用：
</translation>
    </message>
    <message>
        <location filename="../../core/model/ImportRules.cpp" line="+68"/>
        <source>Todos los formatos admitidos (%1)</source>
        <translation>所有支持的格式 (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modelos 3D (%1)</source>
        <translation>三维模型 (%1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vídeos (%1)</source>
        <translation>视频 (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Imágenes (%1)</source>
        <translation>图片 (%1)</translation>
    </message>
    <message>
        <location filename="../../core/platform/PlatformPaths.cpp" line="+114"/>
        <source>Mis modelos Quorvane</source>
        <translation>我的 Quorvane 模型</translation>
    </message>
</context>
<context>
    <name>QuorvaneDotCom</name>
    <message>
        <location filename="../../core/online/QuorvaneDotCom.cpp" line="+117"/>
        <source>No hay ningún servicio para compartir configurado: indique su dirección (http://servidor:puerto) en la variable de entorno %1 o en la clave &quot;%2&quot; de la configuración.</source>
        <translation>未配置分享服务：请在环境变量 %1 或配置项“%2”中填写其地址（http://服务器:端口）。</translation>
    </message>
    <message>
        <location filename="../../core/online/ServiceAnswer.cpp" line="+60"/>
        <source>El servidor está ocupado: vuelva a intentarlo dentro de %1 segundos.</source>
        <translation>服务器繁忙：请在 %1 秒后重试。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>El servidor está ocupado: vuelva a intentarlo dentro de unos segundos.</source>
        <translation>服务器繁忙：请过几秒钟后重试。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>El servidor respondió con el código HTTP %1 sin dar un motivo.</source>
        <translation>服务器返回了 HTTP 代码 %1，但没有说明原因。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>El servidor no respondió a tiempo.</source>
        <translation>服务器没有及时响应。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No se obtuvo respuesta del servidor.</source>
        <translation>服务器没有响应。</translation>
    </message>
</context>
<context>
    <name>QuorvaneViewer</name>
    <message>
        <location filename="../../viewer/ArchiveOpening.cpp" line="+25"/>
        <source>el modelo ocuparía más de %1 al desempaquetarse</source>
        <translation>该模型解包后将超过 %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>no queda espacio libre suficiente en el disco para desempaquetar el modelo</source>
        <translation>磁盘剩余空间不足，无法解包该模型</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>El fichero %1 no es una escena de Quorvane Viewer (.qvx2).</source>
        <translation>文件 %1 不是 Quorvane Viewer 场景 (.qvx2)。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No se abrió la escena %1: sus modelos ocuparían %2 al desempaquetarse y no queda espacio libre suficiente en el disco.</source>
        <translation>未打开场景 %1：其模型解包后将占用 %2，磁盘剩余空间不足。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No se abrió la escena %1: sus modelos ocuparían %2 al desempaquetarse, más de los %3 que admite una escena.</source>
        <translation>未打开场景 %1：其模型解包后将占用 %2，超过一个场景允许的 %3。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Esta versión no sabe leer la escena: el fichero está dañado o se hizo con una versión más reciente de Quorvane.</source>
        <translation>此版本无法读取该场景：文件已损坏，或由更新版本的 Quorvane 制作。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>El fichero está incompleto o dañado: se muestra lo que se pudo leer.</source>
        <translation>文件不完整或已损坏：仅显示能够读取的部分。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No se pudo mostrar el contenido de la marca %1.</source>
        <translation>无法显示标记 %1 的内容。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No se pudo mostrar el contenido de las marcas %1.</source>
        <translation>无法显示标记 %1 的内容。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Motivo: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Marca %1: %2</source>
        <translation>标记 %1：%2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Etiquetas omitidas: %1 (se admiten como mucho %2 por marca y %3 por escena).</source>
        <translation>已省略的标签：%1 个（每个标记最多保留 %2 个，每个场景最多 %3 个）。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No se pudo abrir toda la escena %1.</source>
        <translation>无法完整打开场景 %1。</translation>
    </message>
    <message>
        <location filename="../../viewer/QuorvaneViewer.cpp" line="+219"/>
        <source>Quorvane Viewer</source>
        <translation>Quorvane Viewer</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>No se pudo escribir la hoja de marcas %1</source>
        <translation>无法写入标记页 %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No se encontró ningún programa para abrir la hoja de marcas %1</source>
        <translation>未找到可打开标记页 %1 的程序</translation>
    </message>
    <message>
        <location filename="../../viewer/SceneLookup.cpp" line="+24"/>
        <source>No se encontró el fichero indicado por línea de comandos: %1</source>
        <translation>未找到命令行中指定的文件：%1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No se encontró el fichero de escena por defecto: %1</source>
        <translation>未找到默认场景文件：%1</translation>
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
        <translation>全屏</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ir a pantalla completa</source>
        <translation>切换到全屏</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alt+Return</source>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Estabilizar</source>
        <translation>防抖</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Suaviza el temblor del contenido y lo mantiene un instante cuando algo tapa la marca</source>
        <translation>减轻内容的抖动，并在标记被遮挡时让内容短暂停留</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Guardar imagen de la vista...</source>
        <translation>保存视图图片...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>ShowStartupDialog</source>
        <translation>显示启动对话框</translation>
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
        <translation>打印
标记</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Ajusta
la cámara</source>
        <translation>调整
摄像头</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Empezar</source>
        <translation>开始</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cargando...</source>
        <translation>正在加载...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Mostrar al inicio</source>
        <translation>启动时显示</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&lt;span style=&quot;font-family:Arial; font-size:8pt;&quot;&gt;Pulsa &lt;b style=&quot;color:#000000;&quot;&gt;F1&lt;/b&gt; para mostrar la ayuda&lt;/span&gt;</source>
        <translation>&lt;span style=&quot;font-family:Arial; font-size:8pt;&quot;&gt;按 &lt;b style=&quot;color:#000000;&quot;&gt;F1&lt;/b&gt; 显示帮助&lt;/span&gt;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Salir</source>
        <translation>退出</translation>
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
        <translation>保存视图图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Imágenes PNG (*.png)</source>
        <translation>PNG 图片 (*.png)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No se pudo guardar la imagen en %1. Compruebe que la carpeta existe y que puede escribir en ella.</source>
        <translation>无法将图片保存到 %1。请确认该文件夹存在，并且您可以写入其中。</translation>
    </message>
</context>
<context>
    <name>quorvane::Label3dPropertyDlg</name>
    <message>
        <location filename="../../core/arview/Label3dPropertyDlg.cpp" line="+97"/>
        <source>Color de fuente</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Color de fondo</source>
        <translation>背景颜色</translation>
    </message>
</context>
<context>
    <name>quorvane::ViewerWidget</name>
    <message>
        <location filename="../../core/arview/ViewerWidget.cpp" line="+145"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>failed getGLWidget()</source>
        <translation>无法创建三维视图（没有 OpenGL 窗口部件）。</translation>
    </message>
    <message>
        <location line="+491"/>
        <source>Escribe aquí...</source>
        <translation>在此输入...</translation>
    </message>
</context>
<context>
    <name>selectionDialog</name>
    <message>
        <location filename="../../core/arview/selectionDialog.ui" line="+9"/>
        <source>Selección</source>
        <translation>选择</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Opciones</source>
        <translation>选项</translation>
    </message>
</context>
</TS>
