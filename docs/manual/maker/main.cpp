// Writes one reference manual: quorvane_make_manual BOOK_DIR OUT.pdf [IMAGE_DIR...]
// BOOK_DIR holds book.ini and the chapters (Markdown); pictures are looked up in the IMAGE_DIRs in order.
#include "ManualBook.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quorvane_make_manual BOOK_DIR OUT.pdf [IMAGE_DIR...]\n");
        return 2;
    }
    manual::Book book;
    QString error;
    if (!manual::readBook(args.at(0), &book, &error)) {
        std::fprintf(stderr, "quorvane_make_manual: %s\n", qPrintable(error));
        return 1;
    }
    // Written beside the target and renamed at the end, so a failed run never leaves half a manual.
    const QString out = QFileInfo(args.at(1)).absoluteFilePath();
    const QString partial = out + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!manual::writeBook(book, args.mid(2), partial, &error)) {
        std::fprintf(stderr, "quorvane_make_manual: %s\n", qPrintable(error));
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(out);
    if (!QFile::rename(partial, out)) {
        std::fprintf(stderr, "quorvane_make_manual: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
