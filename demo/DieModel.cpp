// The die: an OBJ cube whose six faces take their pips from one texture, three faces a row.
#include "DemoContent.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <array>
#include <vector>

namespace {

constexpr int kFacePixels = 256;
constexpr float kSide = 80.0f;

// Pip positions on a 3 x 3 grid (column, row) for each number of pips.
const std::array<std::vector<std::pair<int, int>>, 7> kPips{{
    {},
    {{1, 1}},
    {{0, 0}, {2, 2}},
    {{0, 0}, {1, 1}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
}};

void drawFace(QPainter& p, const QRectF& box, int pips)
{
    // Ivory with darker edges, so the cube's corners read even where the light is flat.
    QRadialGradient ivory(box.center(), box.width() * 0.75);
    ivory.setColorAt(0.0, QColor(0xfd, 0xfb, 0xf4));
    ivory.setColorAt(0.7, QColor(0xf1, 0xec, 0xdc));
    ivory.setColorAt(1.0, QColor(0xc9, 0xc1, 0xa8));
    p.fillRect(box, ivory);
    const qreal cell = box.width() / 4.0;
    // The one pip is red, as on a real die.
    p.setBrush(pips == 1 ? QColor(0xc8, 0x1e, 0x2a) : QColor(0x1c, 0x1f, 0x26));
    p.setPen(Qt::NoPen);
    const qreal radius = pips == 1 ? cell * 0.55 : cell * 0.34;
    for (const auto& [c, r] : kPips[size_t(pips)])
        p.drawEllipse(QPointF(box.left() + cell * (c + 1), box.top() + cell * (r + 1)), radius, radius);
}

// Face k of the texture holds k + 1 pips: columns 0..2 of the upper row, then of the lower row.
QRectF faceRect(int k)
{
    return QRectF((k % 3) * kFacePixels, (k / 3) * kFacePixels, kFacePixels, kFacePixels);
}

struct Face
{
    int pips;
    std::array<std::array<float, 3>, 4> corners; // counter-clockwise seen from outside
    std::array<float, 3> normal;
};

} // namespace

namespace demo {

bool writeDie(const QString& dir)
{
    // Four faces a row, so that the texture's sides are powers of two; the last column stays blank.
    QImage texture(4 * kFacePixels, 2 * kFacePixels, QImage::Format_RGB32);
    texture.fill(QColor(0xf1, 0xec, 0xdc));
    QPainter p(&texture);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 6; ++k)
        drawFace(p, faceRect(k), k + 1);
    p.end();
    if (!texture.save(dir + QStringLiteral("/dado.png")))
        return false;

    // Opposite faces add up to seven; one pip on top. Up is +y, as the view stands content on its marker.
    const float h = kSide / 2, t = kSide;
    const std::array<Face, 6> faces{{
        {1, {{{-h, t, h}, {h, t, h}, {h, t, -h}, {-h, t, -h}}}, {0, 1, 0}},
        {6, {{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}}, {0, -1, 0}},
        {2, {{{h, 0, h}, {h, 0, -h}, {h, t, -h}, {h, t, h}}}, {1, 0, 0}},
        {5, {{{-h, 0, -h}, {-h, 0, h}, {-h, t, h}, {-h, t, -h}}}, {-1, 0, 0}},
        {3, {{{-h, 0, h}, {h, 0, h}, {h, t, h}, {-h, t, h}}}, {0, 0, 1}},
        {4, {{{h, 0, -h}, {-h, 0, -h}, {-h, t, -h}, {h, t, -h}}}, {0, 0, -1}},
    }};

    QString obj;
    QTextStream out(&obj);
    out << "# A die, " << kSide << " units a side, standing on y = 0.\n";
    out << "mtllib dado.mtl\no dado\n";
    for (const Face& f : faces)
        for (const auto& c : f.corners)
            out << "v " << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
    // Texture coordinates run upwards: row 0 of the picture is v = 1.
    const float w = 4.0f * kFacePixels, hgt = 2.0f * kFacePixels;
    for (const Face& f : faces) {
        const QRectF r = faceRect(f.pips - 1);
        const float u0 = float(r.left()) / w, u1 = float(r.right()) / w;
        const float v0 = 1.0f - float(r.bottom()) / hgt, v1 = 1.0f - float(r.top()) / hgt;
        out << "vt " << u0 << ' ' << v0 << "\nvt " << u1 << ' ' << v0 << "\nvt " << u1 << ' ' << v1 << "\nvt " << u0
            << ' ' << v1 << '\n';
    }
    for (const Face& f : faces)
        out << "vn " << f.normal[0] << ' ' << f.normal[1] << ' ' << f.normal[2] << '\n';
    out << "usemtl marfil\n";
    for (int i = 0; i < 6; ++i) {
        out << 'f';
        for (int k = 0; k < 4; ++k)
            out << ' ' << (4 * i + k + 1) << '/' << (4 * i + k + 1) << '/' << (i + 1);
        out << '\n';
    }
    out.flush();

    const QByteArray mtl = "newmtl marfil\nKa 0.3 0.3 0.3\nKd 1 1 1\nKs 0.2 0.2 0.2\nNs 30\nmap_Kd dado.png\n";
    QFile objFile(dir + QStringLiteral("/dado.obj"));
    QFile mtlFile(dir + QStringLiteral("/dado.mtl"));
    return objFile.open(QIODevice::WriteOnly) && objFile.write(obj.toUtf8()) == obj.toUtf8().size() &&
           mtlFile.open(QIODevice::WriteOnly) && mtlFile.write(mtl) == mtl.size();
}

} // namespace demo
