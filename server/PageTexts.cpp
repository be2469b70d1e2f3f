/*
 * Builds one table of page strings per supported language and picks a language from a browser's
 * Accept-Language header. Each builder fills the PageTexts fields along with a locale and a date
 * pattern, which the page code uses for sizes and dates. pageTexts keeps the three tables in a
 * function-local static array that is built once, on first use, and indexed by the PageLanguage
 * value, so the references it hands out stay valid for the whole run. pageLanguage only chooses
 * that index and has no failure path: anything it cannot use leaves Spanish.
 */
#include "PageTexts.h"

#include <QList>

namespace {

// Spanish table, index 0 in pageTexts; it is also the fallback language and the one
// formattedSize(bytes) uses for the programs' replies.
PageTexts spanish()
{
    PageTexts t;
    t.lang = QStringLiteral("es");
    // Spain's locale supplies the month names for formattedDate and the decimal comma in formatted
    // sizes.
    t.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    // Text in single quotes is literal in a Qt date pattern; unquoted, the "d" of "de" would be
    // read as the day number.
    t.dateFormat = QStringLiteral("d 'de' MMMM 'de' yyyy, HH:mm");
    t.siteTitle = QStringLiteral("Quorvane · escenas compartidas");
    t.myScenes = QStringLiteral("Mis escenas");
    t.sharedScenes = QStringLiteral("Escenas compartidas");
    t.noOwnScenes = QStringLiteral("Todavía no ha compartido ninguna escena. Compártala desde Quorvane Author.");
    t.noScenes = QStringLiteral("Todavía no se ha compartido ninguna escena.");
    t.columnScene = QStringLiteral("Escena");
    t.columnSize = QStringLiteral("Tamaño");
    t.columnDate = QStringLiteral("Fecha");
    t.kindLabel = QStringLiteral("Tipo");
    t.sizeLabel = QStringLiteral("Tamaño");
    t.dateLabel = QStringLiteral("Fecha");
    t.kindViewer = QStringLiteral("Escena para Quorvane Viewer (.qvx2)");
    t.kindMobile = QStringLiteral("Escena para móviles (.qvm2)");
    t.download = QStringLiteral("Descargar escena");
    t.scanToDownload = QStringLiteral("Escanee el código para descargarla");
    t.loopbackOnly = QStringLiteral(
        "Este servidor solo atiende a este ordenador: en otros equipos y en los móviles de la clase este enlace "
        "no abre. Para compartir la escena con la clase, arranque el servidor con --listen 0.0.0.0, o con "
        "--public-url y la dirección con la que la red del centro llega a este ordenador.");
    t.logIn = QStringLiteral("Iniciar sesión");
    t.logInIntro = QStringLiteral("Inicie sesión para ver y borrar las escenas que ha compartido. Las escenas "
                                  "solo se abren desde su enlace o su código QR.");
    t.userName = QStringLiteral("Usuario");
    t.password = QStringLiteral("Contraseña");
    t.wrongLogin = QStringLiteral("Usuario o contraseña incorrectos.");
    // This copy must come after wrongLogin is set, or it would copy a still-empty QString and the
    // two messages would differ.
    t.loginRefused = t.wrongLogin;
    t.forgotPassword = QStringLiteral("¿Ha olvidado la contraseña?");
    t.logOut = QStringLiteral("Cerrar sesión");
    // The page header fills %1 with the user name and escapes the result afterwards.
    t.signedInAs = QStringLiteral("Sesión de %1");
    t.deleteScene = QStringLiteral("Borrar");
    t.deleteQuestion = QStringLiteral("¿Borrar esta escena?");
    // deletePage fills %1 with the scene's name before escaping, so the quotation marks here stay
    // plain text.
    t.deleteWarning = QStringLiteral("«%1» dejará de abrirse desde su enlace y su código QR. No se puede deshacer.");
    t.cancel = QStringLiteral("Cancelar");
    t.deleted = QStringLiteral("Escena borrada.");
    t.recoverTitle = QStringLiteral("Recuperar contraseña");
    t.recoverText = QStringLiteral("Las cuentas de este servidor las da de alta su administrador. Pídale que le "
                                   "asigne una contraseña nueva.");
    t.newVersionTitle = QStringLiteral("Nueva versión");
    t.newVersionText = QStringLiteral("La versión más reciente de Quorvane es la %1. Pida al administrador de este "
                                      "servidor cómo obtenerla.");
    t.notFoundTitle = QStringLiteral("No encontrado");
    t.notFoundText = QStringLiteral("Esta dirección no existe en el servidor.");
    t.serverErrorTitle = QStringLiteral("Error del servidor");
    t.sessionNotSaved = QStringLiteral("El servidor no pudo guardar la sesión. Inténtelo más tarde.");
    t.busy = QStringLiteral("El servidor está ocupado. Inténtelo dentro de unos segundos.");
    return t;
}

// English table, index 1 in pageTexts; it mirrors the Spanish builder field for field, and any
// field left unset would show as empty text on English pages.
PageTexts english()
{
    PageTexts t;
    t.lang = QStringLiteral("en");
    // The United Kingdom locale gives English month names to formattedDate and a decimal point in
    // sizes.
    t.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    t.dateFormat = QStringLiteral("d MMMM yyyy, HH:mm");
    t.siteTitle = QStringLiteral("Quorvane · shared scenes");
    t.myScenes = QStringLiteral("My scenes");
    t.sharedScenes = QStringLiteral("Shared scenes");
    t.noOwnScenes = QStringLiteral("You have not shared any scene yet. Share one from Quorvane Author.");
    t.noScenes = QStringLiteral("No scene has been shared yet.");
    t.columnScene = QStringLiteral("Scene");
    t.columnSize = QStringLiteral("Size");
    t.columnDate = QStringLiteral("Date");
    t.kindLabel = QStringLiteral("Type");
    t.sizeLabel = QStringLiteral("Size");
    t.dateLabel = QStringLiteral("Date");
    t.kindViewer = QStringLiteral("Scene for Quorvane Viewer (.qvx2)");
    t.kindMobile = QStringLiteral("Scene for mobile phones (.qvm2)");
    t.download = QStringLiteral("Download scene");
    t.scanToDownload = QStringLiteral("Scan the code to download it");
    t.loopbackOnly = QStringLiteral(
        "This server answers this computer only: on other computers and on the class's phones this link does "
        "not open. To share the scene with the class, start the server with --listen 0.0.0.0, or with "
        "--public-url and the address at which the school's network reaches this computer.");
    t.logIn = QStringLiteral("Log in");
    t.logInIntro = QStringLiteral("Log in to see and delete the scenes you shared. Scenes open only from their link "
                                  "or their QR code.");
    t.userName = QStringLiteral("User name");
    t.password = QStringLiteral("Password");
    t.wrongLogin = QStringLiteral("Wrong user name or password.");
    // Kept after wrongLogin for the same ordering reason as in the Spanish table.
    t.loginRefused = t.wrongLogin;
    t.forgotPassword = QStringLiteral("Forgot your password?");
    t.logOut = QStringLiteral("Log out");
    t.signedInAs = QStringLiteral("Logged in as %1");
    t.deleteScene = QStringLiteral("Delete");
    t.deleteQuestion = QStringLiteral("Delete this scene?");
    t.deleteWarning = QStringLiteral("“%1” will no longer open from its link and its QR code. This cannot be undone.");
    t.cancel = QStringLiteral("Cancel");
    t.deleted = QStringLiteral("Scene deleted.");
    t.recoverTitle = QStringLiteral("Recover your password");
    t.recoverText = QStringLiteral("The accounts of this server are made by its administrator. Ask them for a new "
                                   "password.");
    t.newVersionTitle = QStringLiteral("New version");
    t.newVersionText = QStringLiteral("The newest release of Quorvane is %1. Ask the administrator of this server how "
                                      "to get it.");
    t.notFoundTitle = QStringLiteral("Not found");
    t.notFoundText = QStringLiteral("This address does not exist on the server.");
    t.serverErrorTitle = QStringLiteral("Server error");
    t.sessionNotSaved = QStringLiteral("The server could not save the session. Try again later.");
    t.busy = QStringLiteral("The server is busy. Try again in a few seconds.");
    return t;
}

// Chinese table, index 2 in pageTexts.
PageTexts chinese()
{
    PageTexts t;
    t.lang = QStringLiteral("zh");
    t.locale = QLocale(QLocale::Chinese, QLocale::China);
    // The CJK characters are not pattern letters, so Qt copies them through without quotes; only
    // d, M, yyyy, HH and mm are replaced.
    t.dateFormat = QStringLiteral("yyyy年M月d日 HH:mm");
    t.siteTitle = QStringLiteral("Quorvane · 共享场景");
    t.myScenes = QStringLiteral("我的场景");
    t.sharedScenes = QStringLiteral("共享场景");
    t.noOwnScenes = QStringLiteral("您还没有共享任何场景。请在 Quorvane Author 中共享。");
    t.noScenes = QStringLiteral("还没有共享任何场景。");
    t.columnScene = QStringLiteral("场景");
    t.columnSize = QStringLiteral("大小");
    t.columnDate = QStringLiteral("日期");
    t.kindLabel = QStringLiteral("类型");
    t.sizeLabel = QStringLiteral("大小");
    t.dateLabel = QStringLiteral("日期");
    t.kindViewer = QStringLiteral("Quorvane Viewer 场景 (.qvx2)");
    t.kindMobile = QStringLiteral("手机场景 (.qvm2)");
    t.download = QStringLiteral("下载场景");
    t.scanToDownload = QStringLiteral("扫描二维码即可下载");
    t.loopbackOnly =
        QStringLiteral("此服务器只响应本机：在其他电脑和学生的手机上无法打开此链接。要与全班共享场景，请用 "
                       "--listen 0.0.0.0 启动服务器，或用 --public-url 加上校园网络访问本机所用的地址。");
    t.logIn = QStringLiteral("登录");
    t.logInIntro = QStringLiteral("登录后可查看和删除您共享的场景。场景只能通过其链接或二维码打开。");
    t.userName = QStringLiteral("用户名");
    t.password = QStringLiteral("密码");
    t.wrongLogin = QStringLiteral("用户名或密码错误。");
    t.loginRefused = t.wrongLogin;
    t.forgotPassword = QStringLiteral("忘记密码？");
    t.logOut = QStringLiteral("退出登录");
    t.signedInAs = QStringLiteral("已登录：%1");
    t.deleteScene = QStringLiteral("删除");
    t.deleteQuestion = QStringLiteral("删除此场景？");
    t.deleteWarning = QStringLiteral("删除后，“%1”将无法再通过其链接和二维码打开。此操作无法撤销。");
    t.cancel = QStringLiteral("取消");
    t.deleted = QStringLiteral("场景已删除。");
    t.recoverTitle = QStringLiteral("找回密码");
    t.recoverText = QStringLiteral("此服务器的账户由管理员创建。请让管理员为您设置新密码。");
    t.newVersionTitle = QStringLiteral("新版本");
    t.newVersionText = QStringLiteral("Quorvane 的最新版本是 %1。请向此服务器的管理员询问如何获取。");
    t.notFoundTitle = QStringLiteral("未找到");
    t.notFoundText = QStringLiteral("服务器上不存在此地址。");
    t.serverErrorTitle = QStringLiteral("服务器错误");
    t.sessionNotSaved = QStringLiteral("服务器无法保存会话。请稍后再试。");
    t.busy = QStringLiteral("服务器繁忙。请几秒钟后再试。");
    return t;
}

} // namespace

PageLanguage pageLanguage(QByteArrayView acceptLanguage)
{
    // "tag;q=weight" items; the highest weight wins, the first of equal weights.
    PageLanguage best = PageLanguage::Spanish;
    // Starting at 0 means an entry with q=0, which refuses a language in this header, can never be
    // chosen: "en;q=0" gives Spanish.
    double bestWeight = 0;
    // An empty header splits into one empty item that names no language, so the result is Spanish.
    for (const QByteArray& item : acceptLanguage.toByteArray().split(',')) {
        const QList<QByteArray> parts = item.split(';');
        // Only the lower-cased primary subtag counts, so "zh-CN", "ZH" and "zh-Hant-TW" all become
        // "zh". split always yields at least one element, so first() has something to return.
        const QByteArray primary = parts.first().trimmed().toLower().split('-').first();
        // An item without a q parameter weighs 1, the highest weight a standard header gives.
        double weight = 1;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray p = parts.at(i).trimmed();
            if (p.startsWith("q=")) {
                bool ok = false;
                // An unreadable weight such as "q=abc" counts as 0, so its item is never chosen; a
                // later q= in the same item overwrites an earlier one.
                weight = p.mid(2).toDouble(&ok);
                if (!ok)
                    weight = 0;
            }
        }
        // Tags other than the three supported ones are skipped before the weight comparison, so
        // "fr,en;q=0.5" gives English instead of stopping at "fr".
        PageLanguage language;
        if (primary == "es")
            language = PageLanguage::Spanish;
        else if (primary == "en")
            language = PageLanguage::English;
        else if (primary == "zh")
            language = PageLanguage::Chinese;
        else
            continue;
        // Only a strictly greater weight replaces the best, which keeps the first of equal
        // weights: "en,es" gives English.
        if (weight > bestWeight) {
            best = language;
            bestWeight = weight;
        }
    }
    return best;
}

const PageTexts& pageTexts(PageLanguage language)
{
    // The order must match the PageLanguage enumerators, because the enum value is the index; a
    // new language goes into both lists at the same position.
    static const PageTexts texts[] = {spanish(), english(), chinese()};
    return texts[int(language)];
}
