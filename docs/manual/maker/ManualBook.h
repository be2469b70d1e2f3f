// A reference manual as one A4 PDF: a title page, the contents with page numbers, then the chapters
// (Markdown), each on a new page, with a running header and the page number at the foot of every page.
#pragma once

#include <QString>
#include <QStringList>

namespace manual {

struct Book
{
    QString title;         // "Quorvane: manual de referencia"
    QString subtitle;      // under the title
    QString version;       // printed on the title page
    QString contentsTitle; // heading of the table of contents
    QString pageWord;      // "Página" / "Page", in the footer
    QString missingImage;  // said in place of a picture that could not be read
    QString coverImage;    // picture on the title page (a file name looked up like the chapters' pictures)
    QStringList chapters;  // Markdown files, in order
};

// Reads BOOK_DIR/book.ini: the texts above, and the chapter files (relative to BOOK_DIR). False, with
// `error` set, when the description or a chapter is missing.
bool readBook(const QString& bookDir, Book* book, QString* error);

// Writes the PDF. Pictures named in the chapters are looked up in `imageDirs`, in order; one found in none
// of them leaves a short note in its place (and a line on standard error), so a manual is written even
// where its screenshots could not be taken. False, with `error` set, when the PDF cannot be written.
bool writeBook(const Book& book, const QStringList& imageDirs, const QString& pdfFile, QString* error);

} // namespace manual
