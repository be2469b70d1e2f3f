/*
 * Builds an A4 PDF manual from a directory holding book.ini and Markdown chapters. readBook fills
 * a Book from the settings and checks that every chapter file exists. writeBook joins the chapters
 * and imports them as GitHub Markdown into a QTextDocument laid out on the PDF writer at 300 dpi;
 * Typesetter styles it and sizes its pictures, keepWhole moves pictures and stranded headings to
 * new pages, and headingsOf records the pages of level 1 and 2 headings, in that order, since each
 * step changes the layout the next one reads. A contents document is set from those headings, and
 * PageWriter paints the title page, the contents and the chapters with their headers and page
 * numbers.
 */
#include "ManualBook.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <cstdio>
#include <memory>
#include <vector>

namespace manual {
namespace {

// All lengths are in device pixels of the 300 dpi writer: kMm is about 11.81 pixels per
// millimetre, so A4's 210 mm width comes to about 2480 pixels.
constexpr int kDpi = 300;
constexpr double kMm = kDpi / 25.4;
const QColor kAccent(0xff, 0x55, 0x00); // the programs' orange
const QColor kGrey(0x55, 0x55, 0x55);
// Fonts are asked for by family name; where a family is not installed, Qt picks a substitute,
// guided by the style hint set in font().
const char* const kSans = "DejaVu Sans";
const char* const kMono = "DejaVu Sans Mono";

struct Heading
{
    int level;
    QString text;
    // page is 0-based within the chapters document; fillContents and PageWriter add the number of
    // pages that come before it.
    int page; // 0-based within the chapters
};

QFont font(const char* family, double points, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    // Any letter spacing switches the ligatures off, so that "fi" stays two letters that a reader can
    // find and copy.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    return f;
}

// Sets *ok to whether the file opened, and returns its contents decoded as UTF-8, or an empty
// string when it did not open.
QString readText(const QString& file, bool* ok)
{
    QFile f(file);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

// The first directory in list order that holds a file of that name wins; an empty path means no
// directory holds one.
QString findImage(const QString& name, const QStringList& dirs)
{
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// The page a point of a paged document lies on.
int pageOf(double y, double pageHeight)
{
    // Adding one pixel counts a point less than a pixel above a page's end as lying on the next
    // page: with pages 1000 high, y = 999.5 gives int(1000.5 / 1000) = 1.
    return int((y + 1.0) / pageHeight);
}

class Typesetter
{
public:
    // device is the PDF writer, so the documents measure text at its resolution; page is the
    // body's size in device pixels and becomes each document's page size.
    Typesetter(QPaintDevice* device, QSizeF page) : m_device(device), m_page(page) {}

    std::unique_ptr<QTextDocument> newDocument() const
    {
        auto doc = std::make_unique<QTextDocument>();
        doc->documentLayout()->setPaintDevice(m_device);
        doc->setDefaultFont(font(kSans, 10));
        // No document margin: the body rectangle that PageWriter paints into already leaves the
        // page margins.
        doc->setDocumentMargin(0);
        // With this page size, pageCount() and the page-break policies follow the body's height.
        doc->setPageSize(m_page);
        return doc;
    }

    // Gives the imported Markdown the manual's look: heading sizes and colour, chapters on new pages,
    // code in boxes, tables with rules, pictures that fit the page.
    void style(QTextDocument* doc, const QStringList& imageDirs, const QString& missingNote) const
    {
        // first spares only the document's first heading, of any level, from the break before a
        // chapter, so the chapters do not open with a blank page.
        bool first = true;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QTextCursor c(b);
            QTextBlockFormat bf = b.blockFormat();
            const int level = bf.headingLevel();
            // Every block gets 125 % line height; code blocks override it below with 115 %.
            bf.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
            if (level > 0) {
                // Point sizes by heading level; index 0 is never used and levels past 6 take the
                // last entry.
                const double sizes[] = {0, 20, 14, 11.5, 10.5, 10, 10};
                QTextCharFormat cf;
                cf.setFont(font(kSans, sizes[std::min(level, 6)], true));
                cf.setForeground(level == 1 ? kAccent : QColor(Qt::black));
                c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                c.mergeCharFormat(cf);
                // pt converts points to device pixels: pt(14) = 14 * 300 / 72, about 58.3.
                bf.setTopMargin(level == 1 ? 0 : pt(level == 2 ? 14 : 10));
                bf.setBottomMargin(pt(level == 1 ? 14 : 5));
                if (level == 1 && !first)
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                else
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                first = false;
            } else if (bf.hasProperty(QTextFormat::BlockCodeFence)) {
                QTextCharFormat cf;
                cf.setFont(font(kMono, 8.5));
                c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                c.mergeCharFormat(cf);
                bf.setBackground(QColor(0xf3, 0xf1, 0xee));
                bf.setLeftMargin(pt(6));
                bf.setTopMargin(pt(2));
                bf.setBottomMargin(pt(8));
                bf.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
                bf.setNonBreakableLines(true);
            } else if (b.textList()) {
                bf.setTopMargin(0);
                bf.setBottomMargin(pt(3));
                monoInline(doc, b);
            } else {
                // A top margin above 8 pt left by the import is cut to 4 pt, so paragraph spacing
                // stays even.
                if (bf.topMargin() > pt(8))
                    bf.setTopMargin(pt(4));
                bf.setBottomMargin(pt(6));
                monoInline(doc, b);
            }
            c.setBlockFormat(bf);
        }
        // Only tables that are direct children of the root frame are styled; row 0 of each is
        // tinted as its header row.
        for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                QTextTableFormat tf = table->format();
                tf.setBorder(1);
                tf.setBorderBrush(QColor(0xbb, 0xbb, 0xbb));
                tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                tf.setBorderCollapse(true);
                tf.setCellPadding(pt(3));
                tf.setCellSpacing(0);
                tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                tf.setBottomMargin(pt(6));
                table->setFormat(tf);
                for (int col = 0; col < table->columns(); ++col) {
                    QTextTableCellFormat head;
                    head.setBackground(QColor(0xfb, 0xe6, 0xd9));
                    table->cellAt(0, col).setFormat(head);
                }
            }
        }
        // Pictures come last, after every character format is merged, because placing them
        // rewrites image characters and may insert text.
        placeImages(doc, imageDirs, missingNote);
    }

    double pt(double points) const { return points * kDpi / 72.0; }

private:
    // Inline code in the running text: the fixed font, a little smaller.
    void monoInline(QTextDocument* doc, const QTextBlock& b) const
    {
        // Inline code from the Markdown import arrives as fragments whose format has fixed pitch;
        // each one gets the 9 pt mono font and a dark brownish orange.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().fontFixedPitch())
                continue;
            QTextCursor c(doc);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            QTextCharFormat cf;
            cf.setFont(font(kMono, 9));
            cf.setForeground(QColor(0x80, 0x2a, 0x00));
            c.mergeCharFormat(cf);
        }
    }

    void placeImages(QTextDocument* doc, const QStringList& imageDirs, const QString& missingNote) const
    {
        struct Found
        {
            int position;
            QTextImageFormat format;
        };
        // Positions are collected before any change, because rewriting formats or inserting notes
        // while walking the fragments would alter the blocks being walked.
        std::vector<Found> images;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    images.push_back({it.fragment().position(), it.fragment().charFormat().toImageFormat()});
        // From the end, so that replacing one does not move the others.
        for (auto i = images.rbegin(); i != images.rend(); ++i) {
            QTextCursor c(doc);
            c.setPosition(i->position);
            // An image is a single object character, so the span from its position to the next
            // selects exactly that image.
            c.setPosition(i->position + 1, QTextCursor::KeepAnchor);
            const QString name = i->format.name();
            const QString path = findImage(name, imageDirs);
            const QImage image = path.isEmpty() ? QImage() : QImage(path);
            if (path.isEmpty() || image.isNull()) {
                std::fprintf(stderr, "manual: picture %s not found\n", qPrintable(name));
                QTextCharFormat note;
                note.setFontItalic(true);
                note.setForeground(kGrey);
                // The image character is replaced by an italic grey note of the form [missingNote:
                // name], and the loop goes on to the next picture.
                c.insertText(QStringLiteral("[%1: %2]").arg(missingNote, name), note);
                continue;
            }
            // Registered under its name as a URL, this resource is what the layout draws for an
            // image format of that name.
            doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
            // Screen pixels printed at about their size on a screen, never wider than the text nor taller
            // than half a page.
            double w = image.width() * kDpi / 100.0;
            double h = image.height() * kDpi / 100.0;
            // Example: an 800-pixel-wide picture gives w = 2400; with a body about 2008 pixels
            // wide, k = 2008 / 2400, about 0.84, and the stored width is 2008 * 0.32, about 642.
            const double k = std::min({1.0, m_page.width() / w, 0.5 * m_page.height() / h});
            // The layout reads a picture's size in pixels of a 96 dpi screen and scales it to the device.
            const double toFormat = 96.0 / kDpi;
            QTextImageFormat f = i->format;
            f.setWidth(w * k * toFormat);
            f.setHeight(h * k * toFormat);
            c.setCharFormat(f);
            // Centred, and at 100 % line height so that the picture's line is not stretched by the
            // 125 % set in style().
            QTextBlockFormat centred = c.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            centred.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            c.setBlockFormat(centred);
        }
    }

    QPaintDevice* m_device;
    QSizeF m_page;
};

// Moves down to the next page every picture that would be cut by a page's end, and every heading that would
// stand alone at the foot of a page; each move changes the layout after it, so blocks are taken in order.
void keepWhole(QTextDocument* doc, double pageHeight, double headingRoom)
{
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const auto hasPicture = [](const QTextBlock& b) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
        return false;
    };
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const bool picture = hasPicture(b);
        // Only headings below level 1 are checked, since every level 1 heading after the first
        // already starts a page.
        const bool heading = b.blockFormat().headingLevel() > 1;
        if (!picture && !heading)
            continue;
        // Each bounding rectangle is read after the breaks set on earlier blocks, so it already
        // reflects the moves made so far.
        const QRectF r = layout->blockBoundingRect(b);
        const int page = pageOf(r.top(), pageHeight);
        const double pageEnd = (page + 1) * pageHeight;
        const bool cut = picture && r.bottom() > pageEnd;
        // A heading needs room for what it introduces: a few lines, or the picture that follows it.
        double room = headingRoom;
        // writeBook passes pt(60), about 250 pixels, as headingRoom; a picture right after the
        // heading raises the room to that picture's height.
        if (heading && b.next().isValid() && hasPicture(b.next()))
            room = std::max(room, layout->blockBoundingRect(b.next()).height());
        // Example: with pages about 2953 high, a heading ending at 2800 needs 2800 + 250 = 3050,
        // which passes 2953, so it moves to the next page.
        const bool stranded = heading && r.bottom() + room > pageEnd;
        if (!cut && !stranded)
            continue;
        QTextBlockFormat f = b.blockFormat();
        // placeImages caps a picture at half a page, so a picture moved here is shorter than the
        // page it moves to.
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(f);
    }
}

// Level 1 and 2 headings in document order with their 0-based pages; it must run after keepWhole,
// whose breaks move them.
std::vector<Heading> headingsOf(QTextDocument* doc, double pageHeight)
{
    std::vector<Heading> out;
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level == 1 || level == 2)
            out.push_back({level, b.text(), pageOf(layout->blockBoundingRect(b).top(), pageHeight)});
    }
    return out;
}

// One row of the contents per chapter and section: its title, and its page number at the right edge.
void fillContents(QTextDocument* toc, const Book& book, const std::vector<Heading>& headings, int firstPage,
                  const Typesetter& ts)
{
    QTextCursor c(toc);
    QTextBlockFormat title;
    title.setBottomMargin(ts.pt(14));
    QTextCharFormat titleChars;
    titleChars.setFont(font(kSans, 20, true));
    titleChars.setForeground(kAccent);
    c.setBlockFormat(title);
    c.insertText(book.contentsTitle, titleChars);
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(ts.pt(1.5));
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Titles take the left 90 % of the width and page numbers the right-hand 10 %.
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 90), QTextLength(QTextLength::PercentageLength, 10)});
    // One row per heading, so rows and headings share their indices.
    QTextTable* table = c.insertTable(int(headings.size()), 2, tf);
    for (int row = 0; row < int(headings.size()); ++row) {
        const Heading& h = headings[size_t(row)];
        QTextCharFormat cf;
        cf.setFont(font(kSans, h.level == 1 ? 10.5 : 9.5, h.level == 1));
        QTextBlockFormat left;
        left.setLeftMargin(h.level == 1 ? 0 : ts.pt(14));
        // Chapters after the first get space above them, and sections are indented 14 pt under
        // their chapter.
        left.setTopMargin(h.level == 1 && row > 0 ? ts.pt(6) : 0);
        QTextCursor cell = table->cellAt(row, 0).firstCursorPosition();
        cell.setBlockFormat(left);
        cell.insertText(h.text, cf);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setTopMargin(left.topMargin());
        cell = table->cellAt(row, 1).firstCursorPosition();
        cell.setBlockFormat(right);
        // The printed number is firstPage + page + 1: with one contents page writeBook passes
        // firstPage 2, so a heading on the chapters' page 0 reads 3, the page after the title and
        // the contents.
        cell.insertText(QString::number(firstPage + h.page + 1), cf);
    }
}

class PageWriter
{
public:
    PageWriter(QPdfWriter* writer, const Book& book, QRectF body) : m_writer(writer), m_book(book), m_body(body)
    {
        // Painting begins on the writer's first page, which titlePage fills without calling
        // newPage; ok() reports whether begin succeeded.
        m_painter.begin(writer);
    }
    bool ok() const { return m_painter.isActive(); }

    // Must be the first drawing call, as it paints on the page that begin opened.
    void titlePage(const QString& coverPath)
    {
        const double w = m_writer->width();
        m_painter.fillRect(QRectF(0, 0, w, 18 * kMm), kAccent);
        m_painter.setPen(kAccent);
        m_painter.setFont(font(kSans, 30, true));
        const QRectF titleBox(m_body.left(), 60 * kMm, m_body.width(), 40 * kMm);
        // The title is bottom-aligned in a 40 mm box, so a long title wraps upwards from the 100
        // mm line.
        m_painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_book.title);
        m_painter.setPen(kGrey);
        m_painter.setFont(font(kSans, 14));
        m_painter.drawText(QRectF(m_body.left(), 104 * kMm, m_body.width(), 20 * kMm), Qt::AlignLeft | Qt::TextWordWrap,
                           m_book.subtitle);
        const QImage cover = coverPath.isEmpty() ? QImage() : QImage(coverPath);
        if (!cover.isNull()) {
            QSizeF size = cover.size();
            // The cover is scaled to fit the body width and 100 mm of height, keeping its
            // proportions, then centred with its top at 135 mm.
            size.scale(m_body.width(), 100 * kMm, Qt::KeepAspectRatio);
            const QRectF at(m_body.left() + (m_body.width() - size.width()) / 2, 135 * kMm, size.width(),
                            size.height());
            m_painter.drawImage(at, cover);
            m_painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 0.3 * kMm));
            m_painter.drawRect(at);
        }
        m_painter.setPen(kGrey);
        m_painter.setFont(font(kSans, 10));
        // The version line sits 30 mm above the sheet's bottom edge.
        m_painter.drawText(QRectF(m_body.left(), m_writer->height() - 30 * kMm, m_body.width(), 10 * kMm),
                           Qt::AlignLeft, m_book.version);
    }

    // The pages of a laid-out document, each with its header (the manual and the chapter in force) and
    // footer (the page number); `number` is the number of the document's first page.
    void documentPages(QTextDocument* doc, int number, const std::vector<Heading>& chapters, const QString& fixedHeader)
    {
        const double pageHeight = doc->pageSize().height();
        for (int i = 0; i < doc->pageCount(); ++i) {
            // Each document page starts a fresh sheet, so the title page is never painted over.
            m_writer->newPage();
            m_painter.save();
            // Shifts the document up by i pages so that page i's slice, clipped by the rectangle
            // below, lands at the body's top-left corner.
            m_painter.translate(m_body.left(), m_body.top() - i * pageHeight);
            doc->drawContents(&m_painter, QRectF(0, i * pageHeight, m_body.width(), pageHeight));
            m_painter.restore();
            QString header = fixedHeader;
            // The header names the last chapter starting on or before page i; pages before any
            // chapter, and every contents page, keep fixedHeader.
            for (const Heading& h : chapters)
                if (h.level == 1 && h.page <= i)
                    header = h.text;
            furniture(header, number + i);
        }
    }

private:
    void furniture(const QString& header, int number)
    {
        // The header text sits from 9 to 4 mm above the body, the orange rule 3 mm above it, and
        // the page number 6 mm below the body.
        const double top = m_body.top() - 9 * kMm;
        m_painter.setFont(font(kSans, 8));
        m_painter.setPen(kGrey);
        const QRectF line(m_body.left(), top, m_body.width(), 5 * kMm);
        m_painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom, m_book.title);
        m_painter.drawText(line, Qt::AlignRight | Qt::AlignBottom, header);
        m_painter.setPen(QPen(kAccent, 0.25 * kMm));
        m_painter.drawLine(QPointF(m_body.left(), top + 6 * kMm), QPointF(m_body.right(), top + 6 * kMm));
        m_painter.setPen(kGrey);
        m_painter.drawText(QRectF(m_body.left(), m_body.bottom() + 6 * kMm, m_body.width(), 5 * kMm), Qt::AlignHCenter,
                           QStringLiteral("%1 %2").arg(m_book.pageWord).arg(number));
    }

    QPdfWriter* m_writer;
    // Held by reference, so the Book must outlive this writer.
    const Book& m_book;
    QRectF m_body;
    QPainter m_painter;
};

} // namespace

bool readBook(const QString& bookDir, Book* book, QString* error)
{
    const QString ini = QDir(bookDir).filePath(QStringLiteral("book.ini"));
    if (!QFileInfo(ini).isFile()) {
        *error = QStringLiteral("no book.ini in %1").arg(bookDir);
        return false;
    }
    QSettings s(ini, QSettings::IniFormat);
    // A value with commas reads as a list: put the text back together.
    const auto text = [&s](const char* key) {
        // QSettings splits an unquoted value at its commas into a list; joining with ", " puts the
        // text back together, and a missing key yields an empty string.
        return s.value(QString::fromLatin1(key)).toStringList().join(QStringLiteral(", "));
    };
    book->title = text("title");
    book->subtitle = text("subtitle");
    book->version = text("version");
    book->contentsTitle = text("contents");
    book->pageWord = text("page");
    book->missingImage = text("missingImage");
    book->coverImage = text("cover");
    book->chapters.clear();
    // Chapter names are trimmed and resolved against bookDir; the first missing file stops reading
    // with an error.
    for (const QString& name : s.value(QStringLiteral("chapters")).toStringList()) {
        const QString path = QDir(bookDir).filePath(name.trimmed());
        if (!QFileInfo(path).isFile()) {
            *error = QStringLiteral("chapter %1 is missing").arg(path);
            return false;
        }
        book->chapters << path;
    }
    // Every other field may stay empty; only a title and at least one chapter are required.
    if (book->title.isEmpty() || book->chapters.isEmpty()) {
        *error = QStringLiteral("%1 names no title or no chapters").arg(ini);
        return false;
    }
    return true;
}

bool writeBook(const Book& book, const QStringList& imageDirs, const QString& pdfFile, QString* error)
{
    QString markdown;
    for (const QString& chapter : book.chapters) {
        bool ok = false;
        // A blank line between chapters keeps one chapter's last paragraph apart from the next
        // one's opening heading; reading stops at the first chapter that cannot be read.
        markdown += readText(chapter, &ok) + QStringLiteral("\n\n");
        if (!ok) {
            *error = QStringLiteral("cannot read %1").arg(chapter);
            return false;
        }
    }

    QPdfWriter writer(pdfFile);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Zero page margins make width() and height() the whole A4 sheet, about 2480 x 3508 pixels;
    // the body leaves 20 mm at each side, 25 mm at the top and 22 mm at the bottom, about 2953
    // pixels of height.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(book.title);
    writer.setCreator(QStringLiteral("Quorvane"));
    const QRectF body(20 * kMm, 25 * kMm, writer.width() - 40 * kMm, writer.height() - 47 * kMm);
    Typesetter ts(&writer, body.size());

    auto doc = ts.newDocument();
    doc->setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    ts.style(doc.get(), imageDirs, book.missingImage);
    // Headings need 60 pt, about 250 pixels, of room below them before the foot of a page.
    keepWhole(doc.get(), body.height(), ts.pt(60));
    const std::vector<Heading> headings = headingsOf(doc.get(), body.height());

    // The contents come before the chapters: their length fixes the chapters' page numbers.
    auto toc = ts.newDocument();
    // The first pass uses provisional numbers only to count the contents' pages; the second, with
    // the true offset, differs only in the numbers of the right-hand column.
    fillContents(toc.get(), book, headings, 1, ts);
    const int tocPages = toc->pageCount();
    // A new document rather than a second fill, since fillContents appends to whatever document it
    // is given.
    toc = ts.newDocument();
    fillContents(toc.get(), book, headings, 1 + tocPages, ts);

    PageWriter pages(&writer, book, body);
    // Checked before anything is painted; when it fails, nothing more is drawn and the error names
    // the PDF file.
    if (!pages.ok()) {
        *error = QStringLiteral("cannot write %1").arg(pdfFile);
        return false;
    }
    pages.titlePage(findImage(book.coverImage, imageDirs));
    // Page 1 is the title page, so the contents begin at 2 and the chapters at 2 + tocPages,
    // matching the numbers fillContents printed.
    pages.documentPages(toc.get(), 2, {}, book.contentsTitle);
    pages.documentPages(doc.get(), 2 + tocPages, headings, QString());
    return true;
}

} // namespace manual
