// A translation source file (.ts) as lupdate writes it: its messages with their context, source text,
// translation and state.
#pragma once

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <vector>

namespace l10n {

// One message as read from the file; its context is not taken from the message itself but copied
// from the last context name element seen before it.
struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete"; empty when finished
};

struct TsFile
{
    QString language;
    std::vector<TsMessage> messages;
    // True only when the XML parsed without error and at least one message was read, so an empty
    // or unreadable file never counts as read.
    bool ok = false;
};

inline TsFile readTs(const QString& path)
{
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ts;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    // One pass over start elements. A message is pushed only when its translation element is read,
    // so a message without one is never recorded.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            ts.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Clears source, translation and type, so nothing from the previous message carries
            // over.
            message = TsMessage{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // IncludeChildElements keeps the text of nested elements instead of stopping with an
            // error.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            ts.messages.push_back(message);
        }
    }
    ts.ok = !xml.hasError() && !ts.messages.empty();
    return ts;
}

inline QStringList splitList(const char* joined)
{
    // Splits a build-given list joined by '|' and drops empty pieces: "a||b" gives two paths, and
    // "" gives none.
    return QString::fromUtf8(joined).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace l10n
