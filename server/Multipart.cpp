#include "Multipart.h"

#include <QByteArrayView>
#include <QFile>
#include <QList>

namespace {

constexpr qsizetype kMaxHeaderBlock = 8192;
constexpr qsizetype kMaxField = 8192;
// Read in pieces of this size: the memory the split takes whatever the body's size.
constexpr qint64 kChunk = 256 * 1024;

// The value of `key` (such as "name") in a Content-Disposition line: quoted or bare.
bool dispositionParameter(QByteArrayView line, QByteArrayView key, QByteArray* value)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = line.indexOf(key, from);
        if (at < 0)
            return false;
        from = at + 1;
        // Only a whole parameter name: after ";" or white space, followed by "=".
        const bool starts = at > 0 && (line.at(at - 1) == ';' || line.at(at - 1) == ' ' || line.at(at - 1) == '\t');
        qsizetype p = at + key.size();
        if (!starts || p >= line.size() || line.at(p) != '=')
            continue;
        ++p;
        if (p < line.size() && line.at(p) == '"') {
            const qsizetype end = line.indexOf('"', p + 1);
            if (end < 0)
                return false;
            *value = line.sliced(p + 1, end - p - 1).toByteArray();
        } else {
            qsizetype end = p;
            while (end < line.size() && line.at(end) != ';')
                ++end;
            *value = line.sliced(p, end - p).trimmed().toByteArray();
        }
        return true;
    }
}

// The body read forward through a window of at most a few chunks.
class Window
{
public:
    explicit Window(QFile* file) : m_file(file) {}

    // Makes at least `n` bytes available unless the body ends first; false on a read error.
    bool fill(qsizetype n)
    {
        while (m_buffer.size() - m_at < n && !m_file->atEnd()) {
            m_buffer.remove(0, m_at);
            m_at = 0;
            const QByteArray more = m_file->read(kChunk);
            if (more.isEmpty())
                return m_file->atEnd(); // a read error otherwise
            m_buffer += more;
        }
        return true;
    }
    QByteArrayView view() const { return QByteArrayView(m_buffer).sliced(m_at); }
    void consume(qsizetype n) { m_at += n; }
    bool atEnd() const { return m_at == m_buffer.size() && m_file->atEnd(); }

private:
    QFile* m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
};

} // namespace

QByteArray multipartBoundary(const QByteArray& contentType)
{
    const QByteArray lower = contentType.toLower();
    if (!lower.trimmed().startsWith("multipart/form-data"))
        return {};
    const qsizetype at = lower.indexOf("boundary=");
    if (at < 0)
        return {};
    QByteArray b = contentType.mid(at + 9);
    const qsizetype semi = b.indexOf(';');
    if (semi >= 0)
        b.truncate(semi);
    b = b.trimmed();
    if (b.size() >= 2 && b.startsWith('"') && b.endsWith('"'))
        b = b.mid(1, b.size() - 2);
    if (b.isEmpty() || b.size() > 70)
        return {};
    return b;
}

SpooledFormStatus splitMultipartFile(const QString& bodyFile, const QByteArray& boundary, const QByteArray& filePart,
                                     const QString& fileCopy, SpooledForm* form, int maxParts)
{
    *form = SpooledForm();
    QFile body(bodyFile);
    if (!body.open(QIODevice::ReadOnly))
        return SpooledFormStatus::CopyFailed;
    QFile copy(fileCopy);
    Window in(&body);
    const QByteArray first = "--" + boundary;
    const QByteArray delimiter = "\r\n--" + boundary;
    if (!in.fill(first.size()))
        return SpooledFormStatus::CopyFailed;
    if (!in.view().startsWith(first))
        return SpooledFormStatus::Malformed;
    in.consume(first.size());
    int parts = 0;
    while (true) {
        // After a delimiter: "--" ends the body, CRLF starts a part.
        if (!in.fill(2))
            return SpooledFormStatus::CopyFailed;
        if (in.view().startsWith("--"))
            return SpooledFormStatus::Ok;
        if (!in.view().startsWith("\r\n") || ++parts > maxParts)
            return SpooledFormStatus::Malformed;
        in.consume(2);

        if (!in.fill(kMaxHeaderBlock + 4))
            return SpooledFormStatus::CopyFailed;
        const qsizetype headersEnd = in.view().indexOf("\r\n\r\n");
        if (headersEnd < 0 || headersEnd > kMaxHeaderBlock)
            return SpooledFormStatus::Malformed;
        QByteArray name;
        QByteArray fileName;
        bool hasFileName = false;
        for (const QByteArray& line : in.view().first(headersEnd).toByteArray().split('\n')) {
            const QByteArray text = line.trimmed();
            if (!text.toLower().startsWith("content-disposition:"))
                continue;
            dispositionParameter(text, "name", &name);
            hasFileName = dispositionParameter(text, "filename", &fileName);
        }
        in.consume(headersEnd + 4);

        const bool toFile = !form->hasFile && hasFileName && name == filePart;
        const bool toField = !toFile && !form->fields.contains(name);
        if (toFile && !copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return SpooledFormStatus::CopyFailed;
        QByteArray field;
        bool fieldFits = true;
        qint64 copied = 0;
        // The data runs to the next delimiter; what cannot be the start of one is passed on at once.
        while (true) {
            if (!in.fill(kChunk))
                return SpooledFormStatus::CopyFailed;
            const QByteArrayView data = in.view();
            const qsizetype next = data.indexOf(delimiter);
            if (next < 0 && in.atEnd())
                return SpooledFormStatus::Malformed;
            const qsizetype take = next >= 0 ? next : qMax<qsizetype>(0, data.size() - (delimiter.size() - 1));
            const QByteArrayView piece = data.first(take);
            if (toFile) {
                if (copy.write(piece.data(), piece.size()) != piece.size())
                    return SpooledFormStatus::CopyFailed;
                copied += piece.size();
            } else if (toField && fieldFits) {
                fieldFits = field.size() + piece.size() <= kMaxField;
                if (fieldFits)
                    field += piece.toByteArray();
            }
            in.consume(take);
            if (next >= 0)
                break;
        }
        in.consume(delimiter.size());
        if (toFile) {
            if (!copy.flush())
                return SpooledFormStatus::CopyFailed;
            copy.close();
            form->hasFile = true;
            form->fileName = fileName;
            form->fileSize = copied;
        } else if (toField && fieldFits) {
            form->fields.insert(name, field);
        }
    }
}
