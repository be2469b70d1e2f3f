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
    <name>MarkerBoard</name>
    <message>
        <location filename="../../author/core/BoardEdit.cpp" line="+11"/>
        <source>asociación de modelo</source>
        <translation>放置模型</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>borrado de marca</source>
        <translation>清除标记</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>borrado de todas las marcas</source>
        <translation>清除所有标记</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>rotación</source>
        <translation>旋转</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>escalado</source>
        <translation>缩放</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>traslación</source>
        <translation>移动</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>rotación a cero</source>
        <translation>重置旋转</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>escala inicial</source>
        <translation>重置缩放</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>posición inicial</source>
        <translation>重置位置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>transformación inicial</source>
        <translation>重置旋转、缩放和位置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>escalado automático</source>
        <translation>自动缩放</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>traslación automática</source>
        <translation>自动摆放</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>nueva etiqueta</source>
        <translation>新建标签</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>edición de etiqueta</source>
        <translation>编辑标签</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>borrado de etiqueta</source>
        <translation>删除标签</translation>
    </message>
</context>
<context>
    <name>Model</name>
    <message>
        <location filename="../../author/core/ModelImporter.cpp" line="+57"/>
        <source>El lector del modelo se detuvo: el fichero no se puede importar.</source>
        <translation>模型读取器已停止：无法导入该文件。</translation>
    </message>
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
        <location filename="../../author/ImportBatch.cpp" line="+26"/>
        <location filename="../../author/Quorvane.cpp" line="+32"/>
        <location filename="../../author/QuorvaneLibrary.cpp" line="+123"/>
        <location filename="../../core/arview/Warning.cpp" line="+27"/>
        <location filename="../../core/model/Messages.h" line="+2"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>No se pudo importar el modelo.

%1</source>
        <translation>无法导入模型。

%1</translation>
    </message>
    <message>
        <location filename="../../author/core/LibraryImport.cpp" line="+95"/>
        <source>no existe o no es un archivo</source>
        <translation>不存在或不是文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ya existe %1 en la carpeta de destino y se conservó</source>
        <translation>目标文件夹中已有 %1，已保留原文件</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>la importación se detuvo antes de llegar a este archivo</source>
        <translation>导入在处理到此文件之前已停止</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>no se pudo guardar el modelo; asegúrese de tener permiso de escritura en el directorio de importación</source>
        <translation>无法保存模型；请确认您对导入文件夹有写入权限</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>no es un modelo 3D, una imagen o un vídeo que se pueda leer</source>
        <translation>不是可以读取的三维模型、图片或视频</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no se pudo escribir; asegúrese de tener permiso de escritura en el directorio de importación</source>
        <translation>无法写入；请确认您对导入文件夹有写入权限</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../author/ImportBatch.cpp" line="+14"/>
        <source>Motivo: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>… y %1 más</source>
        <translation>……另有 %1 个</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>en la biblioteca como %1</source>
        <translation>在模型库中名为 %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Se importaron %1 de %2 archivos.</source>
        <translation>已导入 %1 个文件（共 %2 个）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No importados:</source>
        <translation>未导入：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Omitidos:</source>
        <translation>已跳过：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Importados:</source>
        <translation>已导入：</translation>
    </message>
    <message>
        <location filename="../../author/ImportBatch.cpp" line="+12"/>
        <source>Detener</source>
        <translation>停止</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+63"/>
        <source>Importar modelos</source>
        <translation>导入模型</translation>
    </message>
    <message>
        <location line="-50"/>
        <source>Importando archivo %1 de %2:
%3</source>
        <translation>正在导入第 %1 个文件（共 %2 个）：
%3</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Alerta</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ya existe el modelo %1 en la carpeta de destino.

¿Desea sobreescribirlo con el archivo %2?</source>
        <translation>目标文件夹中已有模型 %1。

是否用文件 %2 覆盖它？</translation>
    </message>
    <message>
        <location line="-51"/>
        <source>No se pudo importar el modelo.

El fichero %1 no es un modelo 3D, una imagen o un vídeo que se pueda leer.</source>
        <translation>无法导入模型。

文件 %1 不是可以读取的三维模型、图片或视频。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No se pudo importar el modelo.

Asegúrese de tener permiso de escritura en el directorio de importación.</source>
        <translation>无法导入该模型。

请确认您对导入文件夹有写入权限。</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>No se pudo guardar el modelo.

Asegúrese de tener permiso de escritura en el directorio de importación.</source>
        <translation>无法保存该模型。

请确认您对导入文件夹有写入权限。</translation>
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
        <translation>打开图片</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>No se encontró el fichero indicado por línea de comandos: %1</source>
        <translation>未找到命令行中指定的文件：%1</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>La imagen %1 es demasiado grande (más de %2 × %2 píxeles).</source>
        <translation>图片 %1 太大（超过 %2 × %2 像素）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>El fichero %1 no es una imagen que se pueda abrir.</source>
        <translation>文件 %1 不是可以打开的图片。</translation>
    </message>
    <message>
        <location filename="../../core/arview/FrameLoop.cpp" line="+38"/>
        <source>No se detectaron cámaras.</source>
        <translation>未检测到摄像头。</translation>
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
        <translation>语言</translation>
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
        <translation>语言已更改为中文。
请重新启动应用程序以使更改生效。</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Nueva versión</source>
        <translation>新版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Existe una nueva versión de Quorvane Author, ¿quieres ir a la página a descargarla? Se cerrará Quorvane Author.</source>
        <translation>Quorvane Author 有新版本可用，是否前往下载页面？Quorvane Author 将会关闭。</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneLibrary.cpp" line="-48"/>
        <source>Seleccione el modelo a importar</source>
        <translation>选择要导入的模型</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Precaución</source>
        <translation>注意</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>El modelo elegido se eliminará de la biblioteca y del disco duro. ¿Desea continuar?</source>
        <translation>所选模型将从模型库和硬盘中删除。是否继续？</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>El modelo %1 está en la escena abierta, en las marcas %2. Se eliminará de la biblioteca y del disco duro, y la escena ya no podrá abrirlo. ¿Desea continuar?</source>
        <translation>模型 %1 正用于当前场景中的标记 %2。它将从模型库和硬盘中删除，该场景将无法再打开它。是否继续？</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>No se pudo eliminar %1.
Compruebe que el fichero no está siendo usado y que tiene permisos de borrado.</source>
        <translation>无法删除 %1。
请确认该文件未被占用，并且您有删除权限。</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneScene.cpp" line="+27"/>
        <source>Guardar Escena</source>
        <translation>保存场景</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Escenas (*.qvs2)</source>
        <translation>场景 (*.qvs2)</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Cargar Escena</source>
        <translation>打开场景</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Escenas (*.qvs *.qvs2)</source>
        <translation>场景 (*.qvs *.qvs2)</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>El fichero de escena %1 está vacío: no contiene ninguna marca.</source>
        <translation>场景文件 %1 是空的：不包含任何标记。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>El fichero de escena %1 está incompleto: solo %2 de las %3 marcas se leyeron enteras; las demás quedan vacías o con valores a cero.</source>
        <translation>场景文件 %1 不完整：%3 个标记中只有 %2 个被完整读取；其余的为空或数值为零。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Etiquetas omitidas: %1 (se admiten como mucho %2 por marca y %3 por escena).</source>
        <translation>已省略的标签：%1 个（每个标记最多保留 %2 个，每个场景最多 %3 个）。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No se pudieron abrir los siguientes modelos de la escena; sus marcas quedan vacías:

%1</source>
        <translation>无法打开场景中的以下模型，其标记保持为空：

%1</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneEditing.cpp" line="-154"/>
        <source>Deshacer</source>
        <translation>撤销</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Rehacer</source>
        <translation>重做</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Guardar escena</source>
        <translation>保存场景</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>La escena tiene cambios sin guardar. ¿Desea guardarlos?</source>
        <translation>场景有未保存的更改。是否保存？</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Guardar</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No guardar</source>
        <translation>不保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancelar</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Ninguna escena reciente</source>
        <translation>没有最近的场景</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Pulsa el botón de vídeo para ver la cámara</source>
        <translation>点击视频按钮以查看摄像头画面</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Arrastra un modelo a una marca</source>
        <translation>将模型拖到标记上</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Marcas a la vista: %1 (con modelo: %2)</source>
        <translation>视野中的标记：%1（带模型：%2）</translation>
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
        <location filename="../../author/QuorvaneMarkerPanel.cpp" line="+123"/>
        <source>No se pudo abrir el modelo %1; la marca queda como estaba.</source>
        <translation>无法打开模型 %1；该标记保持原样。</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Se borraron todas las marcas. Ctrl+Z lo deshace.</source>
        <translation>已清除所有标记。按 Ctrl+Z 可撤销。</translation>
    </message>
    <message>
        <location filename="../../author/QuorvaneContextMenus.cpp" line="+37"/>
        <location line="+54"/>
        <source>Eliminar</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="-39"/>
        <source>Borrar</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Restablecer rotación, escala y posición</source>
        <translation>重置旋转、缩放和位置</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Añadir etiqueta...</source>
        <translation>添加标签...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Imprimir</source>
        <translation>打印</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Importar...</source>
        <translation>导入...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mostrar en la carpeta</source>
        <translation>在文件夹中显示</translation>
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
    <name>QuorvaneClass</name>
    <message>
        <location filename="../../author/Quorvane.ui" line="+9"/>
        <source>Quorvane Author</source>
        <translation>Quorvane Author</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Usar imagen</source>
        <translation>使用图片</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Usar fuente de video</source>
        <translation>使用视频源</translation>
    </message>
    <message>
        <location line="+14"/>
        <source> Marcas RA </source>
        <translation> AR 标记 </translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Borrar asociación de la marca seleccionada</source>
        <translation>清除所选标记的内容</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Borrar</source>
        <translation>清除</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Borrar las asociaciones de todas las marcas</source>
        <translation>清除所有标记的内容</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Borrar todo</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Abrir la hoja imprimible de la marca seleccionada</source>
        <translation>打开所选标记的可打印页面</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Imprimir</source>
        <translation>打印</translation>
    </message>
    <message>
        <location line="+10"/>
        <source> Biblioteca de modelos </source>
        <translation> 模型库 </translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Importar...</source>
        <translation>导入...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Eliminar</source>
        <translation>删除</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Animación</source>
        <translation>动画</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Iniciar la animación desde el principio</source>
        <translation>从头播放动画</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Parar la animación</source>
        <translation>停止动画</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Rotación </source>
        <translation> 旋转 </translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>Rotar modelo</source>
        <translation>旋转模型</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Deshacer rotaciones</source>
        <translation>撤销旋转</translation>
    </message>
    <message>
        <location line="+14"/>
        <source> Escalado </source>
        <translation> 缩放 </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Escala el modelo al tamaño de la marca.
Para modelos muy grandes o pequeños.</source>
        <translation>将模型缩放到标记的大小。
适用于过大或过小的模型。</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+12"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Escribe, usa los botones o la rueda del ratón 
 para establecer el escalado del modelo</source>
        <translation>输入数值，或使用按钮、鼠标滚轮
设置模型的缩放比例</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Deshacer escalado</source>
        <translation>撤销缩放</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Traslación </source>
        <translation> 平移 </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Posiciona el modelo centrado y descansando sobre la marca.
Para modelos desplazados y para asegurarse de que el modelo descansa sobre la marca, ya que manualmente es difícil hacerlo.</source>
        <translation>将模型居中并放置在标记上。
适用于位置偏移的模型，也能确保模型正好落在标记上，这一点手动很难做到。</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+1"/>
        <source>Trasladar modelo</source>
        <translation>移动模型</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Subir</source>
        <translation>上移</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Deshacer traslación</source>
        <translation>撤销移动</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Bajar</source>
        <translation>下移</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Redes sociales </source>
        <translation> 社交网络 </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compartir</source>
        <translation>分享</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Fichero</source>
        <translation>文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exportar</source>
        <translation>导出</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Abrir reciente</source>
        <translation>打开最近的场景</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Editar</source>
        <translation>编辑</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cámara</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Ver</source>
        <translation>视图</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Idioma</source>
        <translation>语言</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Ayuda</source>
        <translation>帮助</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Nueva escena</source>
        <translation>新建场景</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cargar escena...</source>
        <translation>打开场景...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Guardar escena</source>
        <translation>保存场景</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Guardar escena como...</source>
        <translation>场景另存为...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Exportar a Viewer...</source>
        <translation>导出到 Viewer...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exportar a Viewer para móviles...</source>
        <translation>导出到移动版 Viewer...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Biblioteca de modelos...</source>
        <translation>模型库...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gestionar la biblioteca de modelos</source>
        <translation>管理模型库</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Importar modelo...</source>
        <translation>导入模型...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Importar modelo a la biblioteca</source>
        <translation>将模型导入模型库</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Salir</source>
        <translation>退出</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Seleccionar...</source>
        <translation>选择...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Invertir</source>
        <translation>镜像</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Guardar imagen de la vista...</source>
        <translation>保存视图图片...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Guarda como imagen PNG lo que se ve ahora: la cámara con los modelos y las etiquetas</source>
        <translation>将当前显示的内容保存为 PNG 图片：摄像头画面以及其中的模型和标签</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Estabilizar</source>
        <translation>防抖</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Suaviza el temblor del contenido y lo mantiene un instante cuando algo tapa la marca</source>
        <translation>减轻内容的抖动，并在标记被遮挡时让内容短暂停留</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Detección mejorada</source>
        <translation>增强检测</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encuentra también las marcas con poca luz, lejanas o muy inclinadas</source>
        <translation>也能识别光线较暗、距离较远或倾斜较大的标记</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ocultar paneles</source>
        <translation>隐藏面板</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Oculta los paneles laterales</source>
        <translation>隐藏两侧的面板</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alt+H</source>
        <translation>Alt+H</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Pantalla completa</source>
        <translation>全屏</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Visualizar aplicación usando toda la pantalla</source>
        <translation>使用整个屏幕显示应用程序</translation>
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
        <translation>标签...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Acerca de Quorvane Author...</source>
        <translation>关于 Quorvane Author...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Manual de referencia</source>
        <translation>参考手册</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Compartir escena viewer...</source>
        <translation>分享 Viewer 场景...</translation>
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
    <name>aboutDlg</name>
    <message>
        <location filename="../../author/aboutDlg.ui" line="+9"/>
        <source>Acerca de Quorvane Author</source>
        <translation>关于 Quorvane Author</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Enviar estadísticas de uso anónimas</source>
        <translation>发送匿名使用统计</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cerrar</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location filename="../../author/aboutDlg.cpp" line="+36"/>
        <source>Realidad aumentada sobre marcas impresas</source>
        <translation>基于打印标记的增强现实</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>ventanas, ficheros y red</source>
        <translation>窗口、文件和网络</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>la vista 3D</source>
        <translation>三维视图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>la cámara y los vídeos</source>
        <translation>摄像头和视频</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>la importación de modelos 3D</source>
        <translation>三维模型导入</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>las texturas de los modelos 3DS</source>
        <translation>3DS 模型的纹理</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>la compresión de modelos y escenas</source>
        <translation>模型和场景的压缩</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>el texto de las etiquetas</source>
        <translation>标签文字</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&lt;h3&gt;Quorvane Author %1&lt;/h3&gt;&lt;p&gt;Número de versión %2.&lt;/p&gt;&lt;p&gt;Ponga modelos 3D, imágenes y vídeos sobre marcas impresas y véalos sobre la cámara. Exporte la escena para Quorvane Viewer o para visores móviles, y compártala con su servicio para compartir.&lt;/p&gt;&lt;p&gt;Quorvane Author se apoya en estas bibliotecas, cada una con su licencia:&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Quorvane Author %1&lt;/h3&gt;&lt;p&gt;版本号 %2。&lt;/p&gt;&lt;p&gt;将三维模型、图片和视频放到打印好的标记上，并在摄像头画面中查看。可以将场景导出给 Quorvane Viewer 或移动端查看器，并通过您的分享服务进行分享。&lt;/p&gt;&lt;p&gt;Quorvane Author 使用了以下程序库，各自遵循其许可证：&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&lt;p&gt;Las estadísticas de uso solo se envían al recolector que se haya configurado, y nunca si usted las desactiva aquí.&lt;/p&gt;</source>
        <translation>&lt;p&gt;使用统计只会发送到已配置的收集服务器；如果您在此处关闭，则不会发送。&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No hay ningún recolector de estadísticas configurado: no se envía nada.</source>
        <translation>未配置统计收集服务器：不会发送任何数据。</translation>
    </message>
</context>
<context>
    <name>bibliotecaDlg</name>
    <message>
        <location filename="../../author/bibliotecaDlg.ui" line="+9"/>
        <source>Biblioteca de modelos</source>
        <translation>模型库</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Directorio de importación de modelos</source>
        <translation>模型导入文件夹</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Directorio</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Añadir un nuevo directorio</source>
        <translation>添加新文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Añadir...</source>
        <translation>添加...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Eliminar directorios seleccionados</source>
        <translation>移除所选文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Eliminar</source>
        <translation>移除</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Cancelar</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Aceptar</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../../author/bibliotecaDlg.cpp" line="+59"/>
        <source>Seleccionar directorio</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+25"/>
        <location line="+8"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="-32"/>
        <source>El directorio elegido ya pertenece a la biblioteca.</source>
        <translation>所选文件夹已在模型库中。</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Seleccionar directorio de importación de modelos</source>
        <translation>选择模型导入文件夹</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No se pudo completar la prueba de escritura en el directorio de importación elegido: %1 </source>
        <translation>无法在所选导入文件夹中完成写入测试：%1 </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No se pudo completar la prueba de borrado en el directorio de importación elegido: %1 </source>
        <translation>无法在所选导入文件夹中完成删除测试：%1 </translation>
    </message>
</context>
<context>
    <name>etiquetasInfoDlg</name>
    <message>
        <location filename="../../author/etiquetasInfoDlg.ui" line="+9"/>
        <source>Etiquetas</source>
        <translation>标签</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Volver a mostrar</source>
        <translation>下次继续显示</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../../author/etiquetasInfoDlg.cpp" line="+9"/>
        <source>&lt;h3 style=&quot;color:#ff5500;&quot;&gt;Etiquetas&lt;/h3&gt;&lt;p&gt;Ahora puede añadir etiquetas de texto 3D a su modelo.&lt;/p&gt;&lt;p&gt;Haga doble clic con el botón izquierdo del ratón sobre la parte del modelo 3D donde quiera anclar la etiqueta. Se abrirá una ventana flotante en la que puede escribir el texto y elegir su tamaño, sus colores y su posición.&lt;/p&gt;</source>
        <translation>&lt;h3 style=&quot;color:#ff5500;&quot;&gt;标签&lt;/h3&gt;&lt;p&gt;现在可以为模型添加三维文字标签。&lt;/p&gt;&lt;p&gt;在三维模型上要固定标签的位置用鼠标左键双击，会弹出一个浮动窗口，您可以在其中输入文字，并设置文字的大小、颜色和位置。&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>exportarEscenaDlg</name>
    <message>
        <location filename="../../author/exportarEscenaDlg.ui" line="+9"/>
        <location filename="../../author/core/SceneExport.cpp" line="+12"/>
        <source>Exportar a viewer...</source>
        <translation>导出到 Viewer...</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../../author/exportarEscenaDlg.cpp" line="+46"/>
        <source> Credenciales </source>
        <translation> 账户 </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Usuario</source>
        <translation>用户名</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Conectar</source>
        <translation>登录</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../../author/exportarEscenaDlg.cpp" line="+87"/>
        <source>Ningún usuario conectado.</source>
        <translation>没有已登录的用户。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source> Escena </source>
        <translation> 场景 </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Nombre al compartir</source>
        <translation>分享时的名称</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Logo personalizado</source>
        <translation>自定义徽标</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cambiar logo...</source>
        <translation>更改徽标...</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>No usar logo</source>
        <translation>不使用徽标</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Compartir</source>
        <translation>分享</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cancelar</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Guardar</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../../author/exportarEscenaDlg.cpp" line="-87"/>
        <source> Credenciales %1 </source>
        <translation> %1 账户 </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Recuperar contraseña</source>
        <translation>找回密码</translation>
    </message>
    <message>
        <location line="+50"/>
        <location line="+5"/>
        <source>Escena</source>
        <translation>场景</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Si el problema continúa, consulte a quien administra el servicio para compartir (%1).</source>
        <translation>如果问题仍然存在，请联系分享服务（%1）的管理员。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 está online.</source>
        <translation>%1 已登录。</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Usuario o contraseña no válidos
</source>
        <translation>用户名或密码无效
</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No se obtuvo respuesta del servicio de autenticación.
Asegurese de tener conexión a internet e inténtelo de nuevo
</source>
        <translation>登录服务没有响应。
请确认已连接到互联网，然后重试
</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Seleccionar fichero</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Imágenes (*.bmp *.jpg *.jpeg *.png)</source>
        <translation>图片 (*.bmp *.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No se puede usar como logo el fichero %1: no es una imagen que se pueda leer.</source>
        <translation>文件 %1 不能用作徽标：它不是可以读取的图片。</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Para compartir la escena introduzca el usuario y la contraseña de su cuenta en %1 y pulse &quot;Conectar&quot;.</source>
        <translation>要分享场景，请输入您在 %1 的账户用户名和密码，然后点击“登录”。</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Ha excedido el tamaño máximo de escena (max 50 MB).

La escena ocupa %1 MB.

Reduzca el tamaño de la escena y vuelva a intentarlo.</source>
        <translation>场景超过了大小上限（最大 50 MB）。

该场景占用 %1 MB。

请减小场景后重试。</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Ocurrió un error tratando de guardar la escena antes de compartirla.
Inténtelo de nuevo.</source>
        <translation>分享前保存场景时出错。
请重试。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>No se obtuvo respuesta del servidor.</source>
        <translation>服务器没有响应。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ocurrió un error tratando de subir la escena.
El servidor devolvió el siguiente error:

	%1

Inténtelo de nuevo.</source>
        <translation>上传场景时出错。
服务器返回以下错误：

	%1

请重试。</translation>
    </message>
    <message>
        <location filename="../../author/core/SceneExport.cpp" line="+1"/>
        <source>Exportar Escena</source>
        <translation>导出场景</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Escenas (*.qvx2)</source>
        <translation>场景 (*.qvx2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exportar a viewer para móviles...</source>
        <translation>导出到移动版 Viewer...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exportar Escena QVM2</source>
        <translation>导出 QVM2 场景</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Escenas (*.qvm2)</source>
        <translation>场景 (*.qvm2)</translation>
    </message>
</context>
<context>
    <name>myListWidget</name>
    <message>
        <location filename="../../author/myListWidget.ui" line="+9"/>
        <source>Lista</source>
        <translation>列表</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Filtro</source>
        <translation>筛选</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Borrar el filtro</source>
        <translation>清除筛选</translation>
    </message>
</context>
<context>
    <name>procesandoWidget</name>
    <message>
        <location filename="../../author/procesandoWidget.ui" line="+9"/>
        <location filename="../../author/procesandoWidget.cpp" line="+13"/>
        <location filename="../../author/UploadDisplay.cpp" line="+24"/>
        <source>Subiendo escena</source>
        <translation>正在上传场景</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Cancelar</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../author/procesandoWidget.cpp" line="+1"/>
        <source>Este proceso puede tardar varios minutos dependiendo del tamaño de la escena y de la velocidad de su conexión</source>
        <translation>根据场景大小和网络速度，此过程可能需要几分钟</translation>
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
<context>
    <name>shareInfoDlg</name>
    <message>
        <location filename="../../author/shareInfoDlg.ui" line="+9"/>
        <source>Compartir...</source>
        <translation>分享...</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Volver a mostrar</source>
        <translation>下次继续显示</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Continuar</source>
        <translation>继续</translation>
    </message>
    <message>
        <location filename="../../author/shareInfoDlg.cpp" line="+12"/>
        <source>&lt;p&gt;&lt;b&gt;Comparta sus escenas&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Para compartir una escena en las redes sociales necesita una cuenta de usuario en el servicio para compartir de su centro o de su equipo. Pida la cuenta a quien lo administra: es quien le da de alta con un usuario y una contraseña.&lt;/p&gt;&lt;p&gt;Después, entre con ellos en la ventana de exportación y pulse &quot;Compartir&quot;: la escena se sube y su página se abre en el navegador, con un enlace y un código QR para verla en otros equipos.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;分享您的场景&lt;/b&gt;&lt;/p&gt;&lt;p&gt;要在社交网络上分享场景，您需要在所在学校或团队的分享服务上拥有一个用户账户。请向该服务的管理员申请账户：管理员会为您设置用户名和密码。&lt;/p&gt;&lt;p&gt;然后在导出窗口中用它们登录并点击“分享”：场景会被上传，其页面会在浏览器中打开，并附有链接和二维码，可在其他设备上查看。&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&lt;p&gt;Servicio para compartir: &lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;分享服务：&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
</context>
</TS>
