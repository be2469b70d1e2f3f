// quorvane synth: camera pictures and clips of printed markers, made without a camera.
#include "CommandLine.h"
#include "Commands.h"

#include "FrameSynth.h"
#include "MarkerCodes.h"
#include "SynthSequences.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace qvtool {

namespace {

// A small scene of markers at different distances, turns and tilts; t (seconds) moves them.
// far multiplies their distances.
std::vector<trk::SynthMarker> demoMarkers(float t, float focal, int width, int height, float far)
{
    // s scales the offsets with 480 pixels as the unit: 640 x 480 gives 1 and 1280 x 960 gives 2,
    // so markers keep their place relative to the frame.
    const float s = static_cast<float>(std::min(width, height)) / 480.0f;
    // Each marker gets an index, a distance multiplied by far, three angles, two offsets scaled by
    // s, and the focal length. Marker 2's distance swings between 600 and 900 times far as t runs.
    return {
        trk::PoseMarker(0, 700.0f * far, 15.0f * std::sin(t), 20.0f * std::sin(0.7f * t), 10.0f, -150.0f * s,
                        -70.0f * s, focal),
        trk::PoseMarker(1, 850.0f * far, 30.0f * t, 25.0f, -15.0f * std::cos(t), 150.0f * s, -90.0f * s, focal),
        trk::PoseMarker(2, (750.0f + 150.0f * std::sin(0.5f * t)) * far, 200.0f, -20.0f, 30.0f * std::sin(0.9f * t),
                        20.0f * s + 120.0f * s * std::sin(0.4f * t), 110.0f * s, focal),
    };
}

// The value of a numeric option when it lies in [low, high].
bool numberIn(const OptionParser& p, const QString& name, float low, float high, float& out)
{
    // out is written even when the result is false. Example: "--blur 6" parses but is outside [0,
    // 5], so the caller fails.
    bool ok = false;
    out = p.value(name).toFloat(&ok);
    return ok && out >= low && out <= high;
}

// One JSON line of the truth of frame `index`: the markers as `quorvane track` prints them (corners in
// picture pixels, origin top left; the pose of the non-mirrored view), and the markers covered.
std::string truthLine(int index, double seconds, const trk::SynthFrame& f, const std::vector<int>& covered)
{
    // buf is reused for each formatted piece, and std::string collects the whole line.
    char buf[256];
    std::snprintf(buf, sizeof buf, "{\"frame\":%d,\"time\":%.6f,\"markers\":[", index, seconds);
    std::string line = buf;
    // A comma goes before every marker except the first. The code is printed as four hex digits:
    // code 42 gives "0x002A".
    for (size_t k = 0; k < f.truth.size(); ++k) {
        const trk::SynthTruth& t = f.truth[k];
        std::snprintf(buf, sizeof buf, "%s{\"marker\":%d,\"code\":\"0x%04X\",\"corners\":[", k ? "," : "", t.marker,
                      static_cast<unsigned>(t.code));
        line += buf;
        for (int i = 0; i < 4; ++i) {
            std::snprintf(buf, sizeof buf, "%s[%.3f,%.3f]", i ? "," : "", t.corners[i].x, t.corners[i].y);
            line += buf;
        }
        // Four rotation values and three translation values, written exactly as given in the truth
        // record.
        std::snprintf(buf, sizeof buf, "],\"rotation\":[%.6f,%.6f,%.6f,%.6f],\"translation\":[%.4f,%.4f,%.4f]}",
                      t.rotation[0], t.rotation[1], t.rotation[2], t.rotation[3], t.translation[0], t.translation[1],
                      t.translation[2]);
        line += buf;
    }
    line += "]";
    // The "covered" key appears only when some marker is covered; otherwise the line ends right
    // after the markers array, as in {"frame":0,"time":0.000000,"markers":[...]}.
    if (!covered.empty()) {
        line += ",\"covered\":[";
        for (size_t k = 0; k < covered.size(); ++k)
            line += (k ? "," : "") + std::to_string(covered[k]);
        line += "]";
    }
    return line + "}\n";
}

} // namespace

// Flow: declare and parse options, check the kind and output path, pick the demo or a named scene,
// check the numbers, open the truth file and writer, then make and write each frame with its truth
// line, and commit the truth at the end.
int runSynth(const QStringList& args)
{
    OptionParser p("synth", QStringLiteral("Synthesises what a camera would see of printed markers.\n"
                                           "  frame OUT.png   one picture (PNG, JPEG, BMP, TIFF or WebP)\n"
                                           "  video OUT.avi   a clip of markers moving, turning and tilting "
                                           "(Motion JPEG in AVI or MKV)\n"
                                           "  frames FOLDER   the clip as pictures frame0000.png, frame0001.png, ... "
                                           "(lossless), in a folder made if missing"));
    p.addPositionalArgument(QStringLiteral("KIND"), QStringLiteral("frame, video or frames"));
    p.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("File or folder to write"));
    p.addOption({QStringLiteral("scene"),
                 QStringLiteral("One marker in a scene of known motion, 30 frames a second, instead of the demo: "
                                "still-near (2 s, 700 mm away), still-far (2 s, 2700 mm, blurred and noisy), moving "
                                "(5 s at 800 mm: still, 1 s moving 300 mm across and turning 90 degrees, still), "
                                "moving-far (the same at 2700 mm), covered (2 s, a hand over it in frames 30 to 32). "
                                "It fixes the length and distance; blur, noise, light and JPEG options apply."),
                 QStringLiteral("NAME")});
    p.addOption({QStringLiteral("truth"),
                 QStringLiteral("Also write the true markers of every frame to this file, one JSON line per frame as "
                                "'quorvane track' prints them: frame, time, markers with corners, rotation and "
                                "translation, and the markers covered."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("width"), QStringLiteral("Width in pixels (default 640)."), QStringLiteral("W"),
                 QStringLiteral("640")});
    p.addOption({QStringLiteral("height"), QStringLiteral("Height in pixels (default 480)."), QStringLiteral("H"),
                 QStringLiteral("480")});
    p.addOption({QStringLiteral("focal"), QStringLiteral("Focal length in pixels (default 700)."), QStringLiteral("F"),
                 QStringLiteral("700")});
    p.addOption({QStringLiteral("seconds"), QStringLiteral("Length of a clip (default 10)."), QStringLiteral("S"),
                 QStringLiteral("10")});
    p.addOption({QStringLiteral("plain"), QStringLiteral("Plain background instead of a cluttered desk.")});
    p.addOption({QStringLiteral("far"), QStringLiteral("Markers far away, about 30 to 45 pixels across.")});
    p.addOption({QStringLiteral("fall-off"),
                 QStringLiteral("Light falling from left to right by this fraction, 0 to 0.95 (default 0)."),
                 QStringLiteral("F"), QStringLiteral("0")});
    p.addOption({QStringLiteral("shadow"),
                 QStringLiteral("A soft shadow darkening its core by this fraction, 0 to 0.9 (default 0)."),
                 QStringLiteral("F"), QStringLiteral("0")});
    p.addOption({QStringLiteral("blur"), QStringLiteral("Blur, sigma in pixels, 0 to 5 (default 0)."),
                 QStringLiteral("S"), QStringLiteral("0")});
    p.addOption({QStringLiteral("noise"), QStringLiteral("Sensor noise, sigma in grey levels, 0 to 50 (default 2)."),
                 QStringLiteral("S"), QStringLiteral("2")});
    p.addOption({QStringLiteral("jpeg"),
                 QStringLiteral("JPEG quality each frame goes through, 1 to 100 (default 0: none)."),
                 QStringLiteral("Q"), QStringLiteral("0")});
    if (const int code = p.parseArguments(args); code >= 0)
        return code;
    const QStringList pos = p.positionalArguments();
    // Exactly two positional arguments, and the first must be one of the three kinds; anything
    // else exits with 2.
    if (pos.size() != 2 ||
        (pos[0] != QLatin1String("frame") && pos[0] != QLatin1String("video") && pos[0] != QLatin1String("frames")))
        return p.fail(QStringLiteral("expected 'frame OUT.png', 'video OUT.avi' or 'frames FOLDER'"), 2);
    const bool video = pos[0] == QLatin1String("video");
    const bool frameFiles = pos[0] == QLatin1String("frames");
    // The writers pick their format by the suffix and fail late and loudly without one they know.
    const QFileInfo outInfo(pos[1]);
    const QString suffix = outInfo.suffix().toLower();
    const QStringList suffixes =
        video ? QStringList{"avi", "mkv"} : QStringList{"png", "jpg", "jpeg", "bmp", "tif", "tiff", "webp"};
    // A folder for frames may be missing, because it is made later, but it must not be an existing
    // file. Single pictures and clips need a known suffix and must not name a folder.
    if (frameFiles) {
        if (outInfo.exists() && !outInfo.isDir())
            return p.fail(QStringLiteral("%1: not a folder").arg(pos[1]), 2);
    } else if (outInfo.isDir() || !suffixes.contains(suffix)) {
        return p.fail(
            QStringLiteral("%1: the file name must end in .%2").arg(pos[1], suffixes.join(QStringLiteral(", ."))), 2);
    }
    trk::SynthSequence::Kind sceneKind = trk::SynthSequence::StillNear;
    const bool scene = p.isSet(QStringLiteral("scene"));
    // FromName returns false for an unknown name. The message then lists every name from Kinds().
    if (scene && !trk::SynthSequence::FromName(p.value(QStringLiteral("scene")).toStdString(), sceneKind)) {
        QStringList names;
        for (const trk::SynthSequence::Kind k : trk::SynthSequence::Kinds())
            names << QString::fromLatin1(trk::SynthSequence::Name(k));
        return p.fail(QStringLiteral("--scene is one of %1, not '%2'")
                          .arg(names.join(QStringLiteral(", ")), p.value(QStringLiteral("scene"))),
                      2);
    }
    // isSet sees only options given explicitly, so the defaults of --far and --seconds do not
    // clash with --scene.
    if (scene && (p.isSet(QStringLiteral("far")) || p.isSet(QStringLiteral("seconds"))))
        return p.fail(QStringLiteral("--scene fixes the distance and the length: no --far or --seconds with it"), 2);
    bool okW = false, okH = false, okF = false, okS = false;
    trk::SynthOptions o;
    o.width = p.value(QStringLiteral("width")).toInt(&okW);
    o.height = p.value(QStringLiteral("height")).toInt(&okH);
    o.focal = p.value(QStringLiteral("focal")).toFloat(&okF);
    const float seconds = p.value(QStringLiteral("seconds")).toFloat(&okS);
    // Width and height must be 64 to 4096, focal finite and above zero, and seconds above zero and
    // at most 600. The !(x > 0) form also rejects NaN.
    if (!okW || !okH || o.width < 64 || o.height < 64 || o.width > 4096 || o.height > 4096 || !okF ||
        !std::isfinite(o.focal) || !(o.focal > 0) || !okS || !(seconds > 0) || seconds > 600) {
        return p.fail(QStringLiteral("sizes must be 64..4096 pixels, focal and seconds positive"), 2);
    }
    // Files need their folder to exist. For frames, absoluteDir is the folder's parent, so the
    // parent must exist.
    if (!outInfo.absoluteDir().exists())
        return p.fail(QStringLiteral("%1: no such folder").arg(outInfo.absolutePath()));
    o.background = p.isSet(QStringLiteral("plain")) ? trk::SynthOptions::Plain : trk::SynthOptions::Textured;
    float jpeg = 0.0f;
    if (!numberIn(p, QStringLiteral("fall-off"), 0.0f, 0.95f, o.gradient) ||
        !numberIn(p, QStringLiteral("shadow"), 0.0f, 0.9f, o.shadow) ||
        !numberIn(p, QStringLiteral("blur"), 0.0f, 5.0f, o.blurSigma) ||
        !numberIn(p, QStringLiteral("noise"), 0.0f, 50.0f, o.noiseSigma) ||
        !numberIn(p, QStringLiteral("jpeg"), 0.0f, 100.0f, jpeg)) {
        return p.fail(QStringLiteral("--fall-off 0..0.95, --shadow 0..0.9, --blur 0..5, --noise 0..50, --jpeg 0..100"),
                      2);
    }
    // The quality is truncated: 85.7 gives 85. The help text says 0 means no JPEG step.
    o.jpegQuality = static_cast<int>(jpeg);
    // Multiplies every demo distance: marker 0's 700 becomes 2450.
    const float far = p.isSet(QStringLiteral("far")) ? 3.5f : 1.0f;
    const std::string out = pos[1].toStdString();

    // Built even for the demo, with StillNear as a placeholder kind. Only a named scene reads
    // frames from it; the demo's truth times also come from SynthSequence::Time.
    trk::SynthSequence sequence(sceneKind, o.width, o.height, o.focal);
    if (scene) {
        // The scene's own blur, noise and desk unless an option says otherwise.
        trk::SynthOptions& so = sequence.Options();
        if (p.isSet(QStringLiteral("blur")))
            so.blurSigma = o.blurSigma;
        if (p.isSet(QStringLiteral("noise")))
            so.noiseSigma = o.noiseSigma;
        if (p.isSet(QStringLiteral("plain")))
            so.background = trk::SynthOptions::Plain;
        so.gradient = o.gradient;
        so.shadow = o.shadow;
        so.jpegQuality = o.jpegQuality;
    }
    const double fps = trk::SynthSequence::kFps;
    // A single picture is always one frame. A demo clip has seconds * kFps frames, truncated; a
    // scene clip has the scene's own FrameCount.
    const int frames = scene ? (video || frameFiles ? sequence.FrameCount() : 1)
                             : (video || frameFiles ? static_cast<int>(seconds * fps) : 1);
    // The single demo picture is fixed at t = 0.8 with o's own seeds. Clip frames share seed 1 for
    // the same desk, and noiseSeed i + 1 gives each frame different noise.
    auto frameAt = [&](int i) {
        if (scene)
            return sequence.Frame(i);
        if (!video && !frameFiles)
            return trk::SynthesizeFrame(demoMarkers(0.8f, o.focal, o.width, o.height, far), o);
        trk::SynthOptions fo = o;
        fo.seed = 1; // the same desk (and shadow) in every frame, with fresh sensor noise
        fo.noiseSeed = static_cast<unsigned>(i) + 1u;
        const float t = static_cast<float>(i) / static_cast<float>(fps);
        return trk::SynthesizeFrame(demoMarkers(t, o.focal, o.width, o.height, far), fo);
    };

    // The truth is written whole or not at all, beside what it describes.
    QSaveFile truth(p.value(QStringLiteral("truth")));
    // truth was built with an empty name when --truth is absent; it is opened and written only
    // when the option is set.
    const bool withTruth = p.isSet(QStringLiteral("truth"));
    if (withTruth && !truth.open(QIODevice::WriteOnly))
        return p.fail(QStringLiteral("cannot write %1").arg(truth.fileName()));

    // Silences OpenCV's own logging, so failures show only as this command's messages.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    cv::VideoWriter writer;
    if (video) {
        // Motion JPEG through the FFmpeg backend at kFps and at the chosen size, which every frame
        // picture has.
        writer.open(out, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps, cv::Size(o.width, o.height));
        if (!writer.isOpened())
            return p.fail(QStringLiteral("cannot write the clip %1").arg(pos[1]));
    }
    if (frameFiles && !QDir().mkpath(pos[1]))
        return p.fail(QStringLiteral("cannot make the folder %1").arg(pos[1]));
    for (int i = 0; i < frames; ++i) {
        const trk::SynthFrame f = frameAt(i);
        if (video) {
            writer.write(f.Picture());
        } else {
            // Frame numbers are zero-padded to four digits: frame 7 is frame0007.png. Numbers
            // above 9999 get more digits.
            const std::string file =
                frameFiles
                    ? QDir(pos[1]).filePath(QStringLiteral("frame%1.png").arg(i, 4, 10, QLatin1Char('0'))).toStdString()
                    : out;
            bool written = false;
            // imwrite can throw for some failures, for example an encoder that cannot be used; a
            // throw is treated like a false return.
            try {
                written = cv::imwrite(file, f.Picture());
            } catch (const cv::Exception&) {
                written = false;
            }
            // Stops at the first failed picture. Frames already written stay on disk, and the
            // uncommitted truth file is discarded.
            if (!written)
                return p.fail(QStringLiteral("cannot write %1").arg(QString::fromStdString(file)));
        }
        if (withTruth) {
            std::vector<int> covered;
            // Only named scenes have covered frames. The covered marker is the one in that frame's
            // pose.
            if (scene && sequence.IsCovered(i))
                covered.push_back(sequence.Pose(i).marker);
            // A single picture has time 0. Clip frames take SynthSequence::Time(i), for the demo
            // as well as for scenes.
            const std::string line = truthLine(i, frames > 1 ? trk::SynthSequence::Time(i) : 0.0, f, covered);
            truth.write(line.data(), static_cast<qint64>(line.size()));
        }
    }
    // commit moves the finished truth file into place. Until then, nothing at that path has
    // changed.
    if (withTruth && !truth.commit())
        return p.fail(QStringLiteral("cannot write %1").arg(truth.fileName()));
    return 0;
}

} // namespace qvtool
