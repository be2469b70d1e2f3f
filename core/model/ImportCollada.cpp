// COLLADA: the document is copied with the text of every image's init_from element pointing at a copy of
// the picture in NAME_resdir/ (NAME up to the first dot).
#include "ImportSupport.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

namespace quorvane::import {

namespace {

// The direct text of every init_from element that is a child of an image element.
QStringList colladaImageReferences(QIODevice* device)
{
    // `stack` holds the names of the open elements. `collectDepth` is the stack size at which a
    // wanted init_from opened, or -1 while nothing is being collected.
    QStringList refs;
    QXmlStreamReader xml(device);
    QList<QString> stack;
    int collectDepth = -1;
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // Only an init_from that is a direct child of an image is taken, and never one that
            // opens while another is still being collected.
            if (xml.name() == QLatin1String("init_from") && !stack.isEmpty() &&
                stack.last() == QLatin1String("image") && collectDepth < 0) {
                // The depth is recorded before the push, so the init_from itself sits at index
                // `collectDepth`.
                collectDepth = int(stack.size());
                text.clear();
            }
            stack.append(xml.name().toString());
            break;
        case QXmlStreamReader::Characters:
            // Only text directly inside the init_from counts, not text of deeper children. The
            // text may arrive in several pieces (CDATA beside plain text), so the pieces are
            // appended.
            if (collectDepth >= 0 && int(stack.size()) == collectDepth + 1)
                text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            stack.removeLast();
            // Example: in <library_images><image><init_from>, collectDepth is 2 and the text is
            // read at size 3; popping the closing tag gives size 2 again, and the reference is
            // stored.
            if (collectDepth >= 0 && int(stack.size()) == collectDepth) {
                refs.append(text);
                collectDepth = -1;
            }
            break;
        default:
            break;
        }
    }
    // On malformed XML, atEnd turns true at the error, and the references read up to there are
    // returned.
    return refs;
}

// Replaces `from` by `to` only where it is the whole text of an init_from element, so that a short
// reference cannot corrupt other parts of the document.
int replaceElementText(QByteArray* doc, const QByteArray& from, const QByteArray& to)
{
    // An empty `from` would match at every position.
    if (from.isEmpty())
        return 0;
    int count = 0;
    qsizetype pos = 0;
    while ((pos = doc->indexOf(from, pos)) >= 0) {
        // Whitespace around the match is skipped on both sides, so " tex.png " inside the element
        // still counts as its whole text.
        qsizetype before = pos - 1;
        while (before >= 0 && QChar::isSpace(uchar(doc->at(before))))
            --before;
        qsizetype after = pos + from.size();
        while (after < doc->size() && QChar::isSpace(uchar(doc->at(after))))
            ++after;
        // Example: for "<init_from id='a'> t.png </init_from>", `before` is the '>' of the opening
        // tag and `tag` is "init_from id='a'", so `tagName` is "init_from". A namespace prefix
        // such as "c:init_from" is accepted too.
        const qsizetype open = before >= 0 ? doc->lastIndexOf('<', before) : -1;
        const QByteArray tag = open >= 0 ? doc->mid(open + 1, before - open - 1).trimmed() : QByteArray();
        const QByteArray tagName = tag.left(tag.indexOf(' ') < 0 ? tag.size() : tag.indexOf(' '));
        const bool inInitFrom =
            before >= 0 && doc->at(before) == '>' && (tagName == "init_from" || tagName.endsWith(":init_from"));
        // The next non-space character must open a tag, so the match runs up to the element's end.
        if (inInitFrom && after < doc->size() && doc->at(after) == '<') {
            doc->replace(pos, from.size(), to);
            // Scanning goes on past the inserted text, so a `to` that contains `from` is not
            // replaced again.
            pos += to.size();
            ++count;
        } else {
            pos += from.size();
        }
    }
    return count;
}

// A file URL of any machine as a path: "file:///C:/x" is C:/x, "file:///home/x" stays absolute.
QString stripFileUrl(QString ref)
{
    for (const QLatin1String prefix : {QLatin1String("file:///"), QLatin1String("file://")}) {
        if (ref.startsWith(prefix, Qt::CaseInsensitive)) {
            ref = ref.mid(prefix.size());
            if (!isDrivePath(ref) && prefix.size() == 8)
                ref.prepend(QLatin1Char('/'));
            break;
        }
    }
    return ref;
}

} // namespace

bool importCollada(ImportJob& job, PreparedContent* out)
{
    const QString document = QStringLiteral("%1/%2.dae").arg(job.workFolder, job.completeBaseName);
    if (!copyReplacing(job.source, document))
        return job.failWriting(QStringLiteral("cannot copy the model"));
    QFile source(job.source);
    if (!source.open(QIODevice::ReadOnly))
        return job.fail(QStringLiteral("cannot open the model"));
    // The references come from the untouched source, so rewriting the copy below cannot change the
    // list.
    const QStringList references = colladaImageReferences(&source);
    source.close();
    const QString documentFolder = QFileInfo(document).absolutePath();
    for (const QString& reference : references) {
        // The percent-decoded form is used to find the file. The raw reference is what gets
        // replaced in the document text.
        const QString decoded = QUrl::fromPercentEncoding(reference.toUtf8());
        if (decoded.trimmed().isEmpty())
            continue;
        bool found = false;
        const QString texture = resolveReference(job.sourceFolder, stripFileUrl(decoded), &found);
        // When the resolver gives nothing, the file name comes from the decoded reference itself.
        const QString name = fileNamePart(texture.isEmpty() ? decoded : texture);
        // baseName ends at the first dot, so "car.v2.dae" with "wheel.png" gives
        // car_resdir\wheel.png and the reference ./car_resdir/wheel.png.
        const QString entry = QStringLiteral("%1_resdir\\%2").arg(job.baseName, name);
        const QString newReference = QStringLiteral("./%1_resdir/%2").arg(job.baseName, name);
        // The copy is read and rewritten once per reference, so each replacement works on the
        // result of the one before it.
        QFile file(document);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray bytes = file.readAll();
            file.close();
            // Escaping turns characters such as & and < into entities, so the new reference is
            // valid XML text.
            const QByteArray to = newReference.toHtmlEscaped().toUtf8();
            // The Latin-1 bytes are tried first. The UTF-8 bytes are tried only when nothing
            // matched and the two forms differ, that is, for non-ASCII references.
            if (replaceElementText(&bytes, reference.toLatin1(), to) == 0 && reference.toUtf8() != reference.toLatin1())
                replaceElementText(&bytes, reference.toUtf8(), to);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(bytes);
        }
        // The reference in the document is rewritten even when the picture is not taken; that
        // entry is then marked refused and stored as the error entry.
        const bool take = found && isSafeEntry(entry) && isPicture(texture);
        if (take) {
            // The entry lies under the copied document's folder, which is the work folder.
            const QString target = entryPath(documentFolder, entry);
            QDir().mkpath(QFileInfo(target).absolutePath());
            copyReplacing(texture, target);
        }
        out->sideFiles.append({entry, !take});
    }
    out->kind = ResourceModel;
    out->contentFile = document;
    return job.saveModelThumbnail(document);
}

} // namespace quorvane::import
