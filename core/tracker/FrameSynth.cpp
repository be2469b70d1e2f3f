/*
 * Renders synthetic camera frames of printed square markers, together with where each marker lands
 * in the picture. SynthesizeFrame keeps the markers that are wholly in front of the camera and
 * sorts them far to near. It paints each one through a Projector onto a supersampled canvas (paper
 * quiet zone, black square, then code cells or a grey pattern) and records its projected corners
 * as truth. The canvas is then area-downsampled. Gradient, shadow, blur, noise and a JPEG round
 * trip are applied in that order, and the result is flipped to bottom-row-first layout. AxisAngle,
 * Multiply, PoseMarker and RotationDistanceDeg build and compare the quaternion poses the markers
 * carry.
 */
#include "FrameSynth.h"

#include "MarkerCodes.h"
#include "MarkerPicture.h"
#include "PoseEstimate.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace trk {

namespace {

// Vertices are scaled by 2^8 = 256, so fillConvexPoly places polygon edges to 1/256 of a canvas
// pixel.
constexpr int kShift = 8; // fixed-point bits of the polygon filler

// Maps points of a marker's plane through its pose and the pinhole focal length onto the
// supersampled canvas.
struct Projector
{
    const CMatrix3 R;
    const CVector3 t;
    float focal;
    float cx, cy;
    float k; // supersampling factor

    // Supersampled canvas position of a point of the marker plane, in fixed point.
    cv::Point Canvas(float px, float py) const
    {
        const SPoint2f s = ProjectPoint(R * CVector3(px, py, 0.0f) + t, focal);
        // Converts a picture coordinate to a canvas coordinate so that pixel centres stay centred:
        // with k = 4, picture x = 0 gives (0 + 0.5) * 4 - 0.5 = 1.5, the middle of canvas pixels
        // 0..3.
        const double x = (static_cast<double>(cx + s.x) + 0.5) * k - 0.5;
        const double y = (static_cast<double>(cy + s.y) + 0.5) * k - 0.5;
        // Rounded to fixed point for the filler, so 1.5 becomes 384.
        return {static_cast<int>(std::lround(x * (1 << kShift))), static_cast<int>(std::lround(y * (1 << kShift)))};
    }

    void FillRect(cv::Mat& canvas, float x0, float y0, float x1, float y1, const cv::Scalar& colour) const
    {
        const cv::Point pts[4] = {Canvas(x0, y0), Canvas(x1, y0), Canvas(x1, y1), Canvas(x0, y1)};
        cv::fillConvexPoly(canvas, pts, 4, colour, cv::LINE_8, kShift);
    }
};

// Builds smooth shading by cubic upscaling of a coarse random grid (about one cell per 40 pixels,
// at least 2x2). It then draws 40 shapes that cycle through five kinds by i % 5, so eight of each.
cv::Mat TexturedBackground(int width, int height, cv::RNG& rng)
{
    // Low-frequency shading with clutter on top: patches, bars, rings, lines and text, some dark
    // and square enough to become candidates.
    cv::Mat small(std::max(2, height / 40), std::max(2, width / 40), CV_8UC3);
    rng.fill(small, cv::RNG::UNIFORM, cv::Scalar::all(60), cv::Scalar::all(230));
    cv::Mat bg;
    cv::resize(small, bg, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        const cv::Point a(rng.uniform(0, width), rng.uniform(0, height));
        // The upper bound is kept at 6 or more so that uniform's half-open range [5, b) is never
        // empty on tiny frames.
        const int size = rng.uniform(5, std::max(6, std::min(width, height) / 6));
        switch (i % 5) {
        case 0:
            cv::rectangle(bg, a, a + cv::Point(size, rng.uniform(5, size + 6)), colour, cv::FILLED);
            break;
        case 1:
            cv::line(bg, a, cv::Point(rng.uniform(0, width), rng.uniform(0, height)), colour, rng.uniform(1, 6));
            break;
        case 2:
            cv::circle(bg, a, size / 2, colour, rng.uniform(1, 8));
            break;
        case 3: {
            const cv::RotatedRect box(cv::Point2f(a), cv::Size2f(size, size * 0.8f), rng.uniform(0.f, 90.f));
            cv::Point2f v[4];
            box.points(v);
            std::vector<cv::Point> poly(v, v + 4);
            cv::fillConvexPoly(bg, poly, cv::Scalar::all(rng.uniform(0, 60)));
            break;
        }
        default:
            cv::putText(bg, "Quorvane", a, cv::FONT_HERSHEY_SIMPLEX, size / 40.0 + 0.4, colour, 2);
            break;
        }
    }
    return bg;
}

// A soft-edged elliptical shadow at a random place: full strength in its core, fading to nothing
// over about half its radius, as an arm or a screen between the lamp and the desk casts it.
void CastShadow(cv::Mat& picture, float strength, cv::RNG& rng)
{
    const float w = static_cast<float>(picture.cols), h = static_cast<float>(picture.rows);
    const float cx = rng.uniform(0.15f, 0.85f) * w, cy = rng.uniform(0.15f, 0.85f) * h;
    const float rx = rng.uniform(0.2f, 0.4f) * w, ry = rng.uniform(0.25f, 0.5f) * h;
    cv::Mat f;
    picture.convertTo(f, CV_32FC3);
    for (int y = 0; y < picture.rows; ++y) {
        cv::Vec3f* row = f.ptr<cv::Vec3f>(y);
        const float dy = (static_cast<float>(y) - cy) / ry;
        for (int x = 0; x < picture.cols; ++x) {
            const float dx = (static_cast<float>(x) - cx) / rx;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Full shadow where d <= 0.7, none where d >= 1.3, linear between: at d = 1.0, s =
            // 0.5, so with strength 0.4 a pixel darkens by 20%.
            const float s = std::clamp((1.3f - d) / 0.6f, 0.0f, 1.0f);
            row[x] *= 1.0f - strength * s;
        }
    }
    // Converting back to 8 bit saturates to 0..255.
    f.convertTo(picture, CV_8UC3);
}

} // namespace

cv::Mat SynthFrame::Picture() const
{
    cv::Mat picture;
    // Flip code 0 mirrors rows, turning the stored bottom-row-first frame back to top row first.
    cv::flip(frame, picture, 0);
    return picture;
}

CQuaternion AxisAngle(const CVector3& axis, float angle)
{
    // The axis is normalised here, so callers may pass any non-unit length.
    const CVector3 a = axis.Normalized();
    const float s = std::sin(angle * 0.5f);
    return {a[0] * s, a[1] * s, a[2] * s, std::cos(angle * 0.5f)};
}

CQuaternion Multiply(const CQuaternion& a, const CQuaternion& b)
{
    const float ax = a.X(), ay = a.Y(), az = a.Z(), aw = a.W();
    const float bx = b.X(), by = b.Y(), bz = b.Z(), bw = b.W();
    // Hamilton product on (x, y, z, w) quaternions.
    return {aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz};
}

float RotationDistanceDeg(const CQuaternion& a, const CQuaternion& b)
{
    // The absolute value treats q and -q as the same rotation. Dividing by the lengths allows
    // non-unit inputs, and the clamp keeps acos from receiving a value just above 1. Example:
    // identity against a 90° turn about z gives dot = 0.7071 and 2 * 45° = 90°.
    float dot = std::fabs(a.X() * b.X() + a.Y() * b.Y() + a.Z() * b.Z() + a.W() * b.W());
    const float la = std::sqrt(a.LengthSquared()), lb = std::sqrt(b.LengthSquared());
    if (la > 0.0f && lb > 0.0f)
        dot /= la * lb;
    dot = std::min(1.0f, dot);
    return 2.0f * std::acos(dot) * 57.29578f;
}

SynthMarker PoseMarker(int marker, float d, float spin, float tiltX, float tiltY, float du, float dv, float focal)
{
    constexpr float kDeg = 3.14159265f / 180.0f;
    const CQuaternion qSpin = AxisAngle({0, 0, 1}, spin * kDeg);
    const CQuaternion qTilt = Multiply(AxisAngle({0, 1, 0}, tiltY * kDeg), AxisAngle({1, 0, 0}, tiltX * kDeg));
    SynthMarker m;
    m.marker = marker;
    // The tracker's frame has y down the picture, so a marker facing the camera is turned half
    // round its x axis.
    const CQuaternion qFacing = AxisAngle({1, 0, 0}, 3.14159265f);
    // Spin is applied first, in the marker plane, then the half turn to face the camera, then the
    // tilts about the camera axes.
    m.rotation = Multiply(qTilt, Multiply(qFacing, qSpin));
    // The centre lies at depth d with lateral offsets scaled by d / focal: du = 70, d = 1000 and
    // focal = 700 give x = 100.
    m.translation = CVector3(du * d / focal, dv * d / focal, -d);
    return m;
}

SynthFrame SynthesizeFrame(const std::vector<SynthMarker>& markers, const SynthOptions& o)
{
    SynthFrame out;
    cv::RNG rng(o.seed);
    // A supersample of 0 or less is treated as 1.
    const int k = std::max(1, o.supersample);
    const float cx = static_cast<float>(o.width) * 0.5f;
    const float cy = static_cast<float>(o.height) * 0.5f;
    const float h = o.markerSize * 0.5f;
    // The black square spans eight cells: with the defaults, cell = 135 / 8 = 16.875 and quiet =
    // 67.5 + 2 * 16.875 = 101.25.
    const float cell = o.markerSize / 8.0f;
    const float quiet = h + o.marginCells * cell;

    cv::Mat background = o.background == SynthOptions::Textured
                             ? TexturedBackground(o.width, o.height, rng)
                             : cv::Mat(o.height, o.width, CV_8UC3, cv::Scalar::all(o.backgroundLevel));
    cv::Mat canvas;
    // The background is upscaled so that the final area downsampling returns it close to its own
    // pixels.
    cv::resize(background, canvas, cv::Size(o.width * k, o.height * k), 0, 0, cv::INTER_LINEAR);

    // Farther markers first, so nearer ones cover them.
    std::vector<const SynthMarker*> order;
    for (const SynthMarker& m : markers) {
        // Markers with no pattern and an id outside 0..kMarkerCount-1 are dropped, as are patterns
        // that are not 8-bit single-channel. Neither kind gets a truth entry.
        if (m.pattern.empty() && (m.marker < 0 || m.marker >= kMarkerCount))
            continue;
        if (!m.pattern.empty() && m.pattern.type() != CV_8UC1)
            continue;
        const CMatrix3 R = m.rotation.ToMatrix();
        bool inFront = true;
        // All four quiet-zone corners must lie at camera z < -1. A marker only partly in front is
        // skipped entirely.
        for (float sx : {-quiet, quiet})
            for (float sy : {-quiet, quiet})
                inFront = inFront && (R * CVector3(sx, sy, 0) + m.translation)[2] < -1.0f;
        if (inFront)
            order.push_back(&m);
    }
    // Ascending z puts the most negative, farthest markers first. The stable sort keeps input
    // order between equal depths.
    std::stable_sort(order.begin(), order.end(),
                     [](const SynthMarker* a, const SynthMarker* b) { return a->translation[2] < b->translation[2]; });

    const cv::Scalar paper = cv::Scalar::all(o.paperLevel);
    const cv::Scalar ink = cv::Scalar::all(o.inkLevel);
    for (const SynthMarker* m : order) {
        const Projector p{m->rotation.ToMatrix(), m->translation, o.focal, cx, cy, static_cast<float>(k)};
        const int code = m->pattern.empty() ? kMarkerCodes[static_cast<size_t>(m->marker)] : -1;
        // Order matters: paper covers the quiet zone, ink overwrites the square, and paper is then
        // painted back over the white cells.
        p.FillRect(canvas, -quiet, -quiet, quiet, quiet, paper);
        p.FillRect(canvas, -h, -h, h, h, ink);
        // On the paper, columns run along +x and rows (top row first) along -y of the marker plane.
        if (m->pattern.empty()) {
            // Only the inner 4x4 cells (rows and columns 2..5 of 8) carry the code; the two outer
            // cells on each side stay as the black border.
            for (int row = 2; row < 6; ++row)
                for (int col = 2; col < 6; ++col)
                    if (!MarkerCellIsBlack(code, col, row))
                        p.FillRect(canvas, -h + col * cell, h - row * cell, -h + (col + 1) * cell, h - (row + 1) * cell,
                                   paper);
        } else {
            const cv::Mat& pat = m->pattern;
            const float cw = o.markerSize / static_cast<float>(pat.cols);
            const float ch = o.markerSize / static_cast<float>(pat.rows);
            for (int row = 0; row < pat.rows; ++row)
                for (int col = 0; col < pat.cols; ++col) {
                    const int v = pat.at<unsigned char>(row, col);
                    // Pure black cells are skipped because the ink square is already under them.
                    if (v == 0)
                        continue;
                    // Grey values interpolate between ink and paper: v = 128 with the defaults
                    // gives 20 + 225 * 0.502, about 133.
                    const double level = o.inkLevel + (o.paperLevel - o.inkLevel) * (v / 255.0);
                    p.FillRect(canvas, -h + col * cw, h - row * ch, -h + (col + 1) * cw, h - (row + 1) * ch,
                               cv::Scalar::all(level));
                }
        }

        SynthTruth t;
        t.marker = m->marker;
        t.code = code;
        t.rotation = m->rotation;
        t.translation = m->translation;
        // Corners of the black square in the plane: (-h, h) is the top-left of the print, since
        // rows run along -y.
        const float model[4][2] = {{-h, h}, {-h, -h}, {h, -h}, {h, h}};
        const CMatrix3 R = m->rotation.ToMatrix();
        for (int i = 0; i < 4; ++i) {
            const SPoint2f s = ProjectPoint(R * CVector3(model[i][0], model[i][1], 0.0f) + m->translation, o.focal);
            // Truth corners are in full-resolution picture pixels, unaffected by supersampling or
            // by the final flip.
            t.corners[i] = {cx + s.x, cy + s.y};
        }
        out.truth.push_back(t);
    }

    cv::Mat picture;
    // INTER_AREA averages each k x k block, which anti-aliases the painted edges.
    cv::resize(canvas, picture, cv::Size(o.width, o.height), 0, 0, cv::INTER_AREA);

    if (o.gradient != 0.0f) {
        cv::Mat f;
        picture.convertTo(f, CV_32FC3);
        for (int x = 0; x < o.width; ++x) {
            // Gain falls from 1 at column 0 to 1 - gradient at the last column: gradient 0.3 on
            // 640 columns gives 0.7 at column 639. The max guards width 1.
            const float gain = 1.0f - o.gradient * static_cast<float>(x) / static_cast<float>(std::max(1, o.width - 1));
            cv::Mat column = f.col(x);
            column *= gain;
        }
        f.convertTo(picture, CV_8UC3);
    }
    if (o.shadow > 0.0f) {
        // This stream depends only on seed, not noiseSeed, and is separate from rng.
        cv::RNG shadowRng(static_cast<uint64_t>(o.seed) * 2654435761u + 1u); // the same place in every frame of a clip
        CastShadow(picture, std::min(o.shadow, 1.0f), shadowRng);
    }
    cv::RNG noiseRng(o.noiseSeed);
    // With noiseSeed 0, the noise continues the main stream after the background's draws.
    cv::RNG& frameRng = o.noiseSeed != 0 ? noiseRng : rng;
    if (o.blurSigma > 0.0f)
        cv::GaussianBlur(picture, picture, cv::Size(0, 0), o.blurSigma);
    if (o.noiseSigma > 0.0f) {
        // Signed 16-bit noise keeps negative offsets and sums above 255 until the saturating
        // conversion back to 8 bit.
        cv::Mat noise(picture.size(), CV_16SC3);
        frameRng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(o.noiseSigma));
        cv::Mat wide;
        picture.convertTo(wide, CV_16SC3);
        wide += noise;
        wide.convertTo(picture, CV_8UC3);
    }
    // Quality outside 1..100, including the default 0, skips the JPEG round trip.
    if (o.jpegQuality > 0 && o.jpegQuality <= 100) {
        std::vector<unsigned char> bytes;
        cv::imencode(".jpg", picture, bytes, {cv::IMWRITE_JPEG_QUALITY, o.jpegQuality});
        picture = cv::imdecode(bytes, cv::IMREAD_COLOR);
    }

    // The stored frame is bottom row first, as the tracker's layout expects.
    cv::flip(picture, out.frame, 0);
    return out;
}

} // namespace trk
