/*
 * Renders the share server's HTML pages as UTF-8 bytes. Each public page function builds its own
 * body from PageTexts strings and scene data, escaping the text with esc, and passes it to page.
 * page wraps that body in the document, the shared stylesheet and a header whose right side
 * depends on whether the Visitor is logged in. The forms that change state (log out, delete) carry
 * the visitor's form token in a hidden "form" field. Sizes and dates go through formattedSize and
 * formattedDate, so they follow the page's locale.
 */
#include "Pages.h"

namespace {

// Qt's HTML escaping replaces &, <, > and the double quote, which covers text content and the
// double-quoted attributes that every template here uses.
QString esc(const QString& s)
{
    return s.toHtmlEscaped();
}

// `body` is inserted as it is, because it is already HTML, so callers must escape whatever they
// put into it. The multi-argument arg substitutes every placeholder in one pass, so a "%1" inside
// a scene or user name stays as text.
QByteArray page(const PageTexts& t, const Visitor& visitor, const QString& title, const QString& body)
{
    // Built once, on the first call, and shared by every page.
    static const QString kStyle = QStringLiteral(
        "body{margin:0;font-family:'Liberation Sans',Arial,'WenQuanYi Zen Hei',sans-serif;background:#f4f1ee;"
        "color:#222}"
        "header{background:#ff5500;color:#fff;padding:14px 24px;display:flex;align-items:center;gap:16px;"
        "flex-wrap:wrap}"
        "header a.site{color:#fff;text-decoration:none;font-size:20px;font-weight:bold;flex:1}"
        "header a,header button{color:#fff;font-size:15px}"
        "header form{margin:0}header button{background:none;border:1px solid #fff;border-radius:4px;"
        "padding:4px 10px;cursor:pointer}"
        "main{max-width:760px;margin:24px auto;background:#fff;border-radius:8px;padding:24px 32px;"
        "box-shadow:0 1px 4px rgba(0,0,0,.15)}"
        "h1{font-size:24px;margin:0 0 16px;word-break:break-all}"
        ".scene{display:flex;gap:32px;align-items:flex-start;flex-wrap:wrap}"
        ".facts{flex:1;min-width:260px}"
        "dl{display:grid;grid-template-columns:auto 1fr;gap:8px 16px;margin:0 0 24px}"
        "dt{color:#777}dd{margin:0}"
        "a.button,button.button{display:inline-block;background:#ff5500;color:#fff;padding:10px 20px;"
        "border:0;border-radius:6px;text-decoration:none;font-weight:bold;font-size:15px;cursor:pointer}"
        "a.quiet{color:#555;margin-left:16px}"
        "button.danger,a.danger{background:#c62828}"
        ".qr{text-align:center;color:#777;font-size:13px}.qr svg{display:block;margin-bottom:6px}"
        ".link{font-size:13px;color:#555;word-break:break-all;margin-top:16px}"
        ".note{background:#fff4e5;border-left:4px solid #ff9800;padding:10px 14px;margin:16px 0 0;font-size:14px}"
        ".notice{background:#e8f5e9;padding:10px 14px;margin:0 0 16px}"
        ".error{background:#fdecea;padding:10px 14px;margin:0 0 16px}"
        "label{display:block;margin:12px 0 4px;color:#555}"
        "input[type=text],input[type=password]{width:100%;max-width:320px;padding:8px;font-size:16px;"
        "box-sizing:border-box}"
        "form.login button{margin-top:16px}"
        "table{width:100%;border-collapse:collapse}th,td{text-align:left;padding:8px;border-bottom:1px solid #eee}"
        "th{color:#777;font-weight:normal}td.n{text-align:right;white-space:nowrap}th.n{text-align:right}"
        "td a.danger{color:#c62828;background:none}");
    QString nav;
    // With nobody logged in, the header links to the login page under the "my scenes" label; with
    // a user logged in, it shows the name and a log-out button whose POST carries the form token.
    if (visitor.user.isEmpty()) {
        nav = QStringLiteral("<a href=\"/login\">%1</a>").arg(esc(t.myScenes));
    } else {
        // signedInAs is filled before escaping, so the user name and the words around it are
        // escaped together.
        nav = QStringLiteral("<span>%1</span><form method=\"post\" action=\"/logout\">"
                             "<input type=\"hidden\" name=\"form\" value=\"%2\"><button>%3</button></form>")
                  .arg(esc(t.signedInAs.arg(visitor.user)), esc(visitor.formToken), esc(t.logOut));
    }
    // t.lang goes in unescaped because it is always one of the fixed codes set in the language
    // tables.
    const QString html = QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                        "<title>%2</title><style>%3</style></head><body>"
                                        "<header><a class=\"site\" href=\"/\">%4</a>%5</header>"
                                        "<main>%6</main></body></html>")
                             .arg(t.lang, esc(title), kStyle, esc(t.siteTitle), nav, body);
    // The meta charset tag in the template declares UTF-8, which matches this encoding.
    return html.toUtf8();
}

QString kindText(const PageTexts& t, SceneKind kind)
{
    // Any kind other than Mobile is labelled as a viewer scene.
    return kind == SceneKind::Mobile ? t.kindMobile : t.kindViewer;
}

} // namespace

QString formattedSize(qint64 bytes, const PageTexts& t)
{
    // Precision 1 with the traditional format divides by 1024 per unit, so 1536 bytes shows as one
    // and a half kilobytes, using the locale's decimal separator.
    return t.locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString formattedSize(qint64 bytes)
{
    // Uses the Spanish table, whatever language the browser asks for.
    return formattedSize(bytes, pageTexts(PageLanguage::Spanish));
}

QString formattedDate(const QDateTime& when, const PageTexts& t)
{
    // The time is converted to the server machine's local zone, then written with the language's
    // own pattern and month names.
    return t.locale.toString(when.toLocalTime(), t.dateFormat);
}

QByteArray scenePage(const PageTexts& t, const Visitor& visitor, const SharedScene& scene, const QString& downloadUrl,
                     const QByteArray& qrSvg, bool loopbackOnly)
{
    // Both checks are needed: without the first, an anonymous visitor with an empty user would
    // match a scene whose user field is also empty.
    const bool owner = !visitor.user.isEmpty() && visitor.user == scene.user;
    // %10 is the delete link, shown only to the owner, and %12 is the note about reaching the
    // server from other machines, shown only when loopbackOnly. The download URL appears twice, as
    // the href and as visible text. qrSvg goes in as markup so that the code is drawn.
    const QString body =
        QStringLiteral("<h1>%1</h1><div class=\"scene\"><div class=\"facts\"><dl>"
                       "<dt>%2</dt><dd>%3</dd><dt>%4</dt><dd>%5</dd><dt>%6</dt><dd>%7</dd></dl>"
                       "<a class=\"button\" href=\"%8\" download>%9</a>%10"
                       "<div class=\"link\">%11</div>%12</div>"
                       "<div class=\"qr\">%13%14</div></div>")
            .arg(esc(scene.name), esc(t.kindLabel), esc(kindText(t, scene.kind)), esc(t.sizeLabel),
                 formattedSize(scene.size, t), esc(t.dateLabel), formattedDate(scene.uploaded, t), esc(downloadUrl),
                 esc(t.download),
                 owner ? QStringLiteral("<a class=\"quiet\" href=\"/s/%1/delete\">%2</a>")
                             .arg(scene.id, esc(t.deleteScene))
                       : QString(),
                 esc(downloadUrl),
                 loopbackOnly ? QStringLiteral("<p class=\"note\">%1</p>").arg(esc(t.loopbackOnly)) : QString(),
                 QString::fromUtf8(qrSvg), esc(t.scanToDownload));
    // The scene's name doubles as the page title; page escapes it.
    return page(t, visitor, scene.name, body);
}

QByteArray listPage(const PageTexts& t, const Visitor& visitor, const QList<SharedScene>& scenes, const QString& notice)
{
    // Being logged in decides both the title and whether each row gets a delete column; the caller
    // decides which scenes are passed in.
    const bool own = !visitor.user.isEmpty();
    const QString title = own ? t.myScenes : t.sharedScenes;
    QString rows;
    for (const SharedScene& s : scenes) {
        // Each row links to the scene's page by id; the "n" class right-aligns the size.
        rows += QStringLiteral("<tr><td><a href=\"/s/%1\">%2</a></td><td class=\"n\">%3</td><td>%4</td>%5</tr>")
                    .arg(s.id, esc(s.name), formattedSize(s.size, t), formattedDate(s.uploaded, t),
                         own ? QStringLiteral("<td class=\"n\"><a class=\"danger\" href=\"/s/%1/delete\">%2</a></td>")
                                   .arg(s.id, esc(t.deleteScene))
                             : QString());
    }
    QString body = QStringLiteral("<h1>%1</h1>").arg(esc(title));
    // An empty notice, the default, adds nothing.
    if (!notice.isEmpty())
        body += QStringLiteral("<p class=\"notice\">%1</p>").arg(esc(notice));
    // The empty-list sentence differs: a logged-in user is told to share from the authoring
    // program, and anyone else is told that nothing has been shared yet.
    if (scenes.isEmpty()) {
        body += QStringLiteral("<p>%1</p>").arg(esc(own ? t.noOwnScenes : t.noScenes));
    } else {
        // An empty header cell is added only when the rows carry the delete column, so the header
        // and the rows keep the same number of columns.
        body += QStringLiteral("<table><tr><th>%1</th><th class=\"n\">%2</th><th>%3</th>%4</tr>%5</table>")
                    .arg(esc(t.columnScene), esc(t.columnSize), esc(t.columnDate),
                         own ? QStringLiteral("<th></th>") : QString(), rows);
    }
    return page(t, visitor, title, body);
}

QByteArray loginPage(const PageTexts& t, const QString& error)
{
    // The inputs are named "name" and "pass", which are the field names posted to /login;
    // "required" makes the browser block an empty submit.
    const QString body =
        QStringLiteral("<h1>%1</h1>%2<p>%3</p><form class=\"login\" method=\"post\" action=\"/login\">"
                       "<label for=\"name\">%4</label><input type=\"text\" id=\"name\" name=\"name\" "
                       "autocomplete=\"username\" required autofocus>"
                       "<label for=\"pass\">%5</label><input type=\"password\" id=\"pass\" name=\"pass\" "
                       "autocomplete=\"current-password\" required>"
                       "<div><button class=\"button\">%6</button>"
                       "<a class=\"quiet\" href=\"/?q=es/user/password\">%7</a></div></form>")
            .arg(esc(t.myScenes),
                 error.isEmpty() ? QString() : QStringLiteral("<p class=\"error\">%1</p>").arg(esc(error)),
                 esc(t.logInIntro), esc(t.userName), esc(t.password), esc(t.logIn), esc(t.forgotPassword));
    // An empty Visitor is passed, so the header on this page always shows the login link, whoever
    // asks for it.
    return page(t, Visitor(), t.logIn, body);
}

QByteArray deletePage(const PageTexts& t, const Visitor& visitor, const SharedScene& scene)
{
    // %3, the scene id, fills both the form's action and the cancel link, because arg replaces
    // every occurrence. The hidden "form" field sends the visitor's token with the POST.
    const QString body = QStringLiteral("<h1>%1</h1><p>%2</p><form method=\"post\" action=\"/s/%3/delete\">"
                                        "<input type=\"hidden\" name=\"form\" value=\"%4\">"
                                        "<button class=\"button danger\">%5</button>"
                                        "<a class=\"quiet\" href=\"/s/%3\">%6</a></form>")
                             .arg(esc(t.deleteQuestion), esc(t.deleteWarning.arg(scene.name)), scene.id,
                                  esc(visitor.formToken), esc(t.deleteScene), esc(t.cancel));
    return page(t, visitor, t.deleteQuestion, body);
}

QByteArray noticePage(const PageTexts& t, const Visitor& visitor, const QString& title, const QString& text)
{
    // Both the title and the text are escaped, so callers pass plain text, not markup.
    return page(t, visitor, title, QStringLiteral("<h1>%1</h1><p>%2</p>").arg(esc(title), esc(text)));
}
