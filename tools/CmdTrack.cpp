// quorvane track: runs the tracker over pictures or videos and prints one JSON line per frame;
// with --smooth, the steady markers the programs draw (steadied, and held for a few frames once lost).
#include "CommandLine.h"
#include "Commands.h"
#include "ViewSetup.h"

#include "FileRead.h"

#include "PictureFile.h"

#include "MarkerCodes.h"
#include "MarkerDetect.h"
#include "MarkerTracks.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace qvtool {

namespace {

std::string jsonString(const QString& s)
{
    std::string out = "\"";
    for (const char c : s.toStdString()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Keeps one detector alive across frames and sets it up again only when the frame size changes.
// startPicture or startVideo chooses its fallback before frames arrive. With `tracks`, the printed
// markers come from the steadied tracks; without it, they are the detector's raw markers for this
// frame.
class FrameTracker
{
public:
    // With `tracks`, the frames of a sequence go through it and the steady markers are printed.
    FrameTracker(float focal, bool mirror, bool classic, bool profile, trk::MarkerTracks* tracks)
        : m_focal(focal), m_mirror(mirror), m_classic(classic), m_profile(profile), m_tracks(tracks)
    {}

    // Pictures are unrelated to each other: the fallback looks at every one. A video is a live
    // sequence, tracked as the programs track the camera; so are pictures steadied as one.
    void startPicture() { setFallback(trk::CMarkerDetector::FallbackEveryFrame); }
    void startVideo()
    {
        // Resetting the tracks starts a new sequence, so no marker from a previous file is carried
        // into this one.
        setFallback(trk::CMarkerDetector::FallbackTracking);
        if (m_tracks)
            m_tracks->Reset();
    }

    // Tracks one picture (top row first, as the file holds it), shown at `seconds` of its
    // sequence, and prints its JSON line.
    void track(const QString& file, int index, const cv::Mat& picture, double seconds = 0.0)
    {
        // Every frame reaches the detector as 8-bit three-channel BGR. Grey and BGRA are
        // converted. Other depths are cast with saturation, so a 16-bit value of 1000 becomes 255.
        cv::Mat bgr = picture;
        if (bgr.channels() == 1)
            cv::cvtColor(bgr, bgr, cv::COLOR_GRAY2BGR);
        else if (bgr.channels() == 4)
            cv::cvtColor(bgr, bgr, cv::COLOR_BGRA2BGR);
        if (bgr.depth() != CV_8U)
            bgr.convertTo(bgr, CV_8U);
        // The video sources hand the tracker frames stored bottom row first.
        cv::flip(bgr, m_frame, 0);
        // Same-size frames reuse the configured detector, keeping the state it carries between
        // frames.
        if (m_frame.cols != m_detector.Width() || m_frame.rows != m_detector.Height()) {
            trk::SetupLikeView(m_detector, m_frame.cols, m_frame.rows, m_focal);
            m_detector.SetFlipFlags(true, !m_mirror);
        }

        // Only the detector and the track update are timed, not the colour conversion or the
        // printing.
        QElapsedTimer timer;
        timer.start();
        m_detector.ProcessFrame(m_frame.data);
        if (m_tracks)
            m_tracks->Update(m_detector, seconds);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;

        // Corners come in coordinates centred on the frame. For a 640 x 480 frame, (-10, 20) maps
        // to (310, 260), and with mirroring x becomes 639 - 310 = 329.
        const float cx = static_cast<float>(m_frame.cols) * 0.5f;
        const float cy = static_cast<float>(m_frame.rows) * 0.5f;
        std::string line = "{\"file\":" + jsonString(file) + ",\"frame\":" + std::to_string(index);
        char buf[256];
        std::snprintf(buf, sizeof buf, ",\"ms\":%.3f", ms);
        line += buf;
        if (m_profile)
            line += stagesJson(m_detector.Timings());
        line += ",\"markers\":[";
        // Rebuilt on every frame. The pointers are only used within this call, right after the
        // update that produced them.
        m_shown.clear();
        if (m_tracks) {
            for (const trk::SteadyMarker& s : m_tracks->Markers())
                m_shown.push_back({&s.marker, s.held ? 1 : 0});
        } else {
            for (const trk::CMarkerMatrix& m : m_detector.GetMarkers())
                m_shown.push_back({&m, -1});
        }
        bool first = true;
        for (const auto& [marker, held] : m_shown) {
            const trk::CMarkerMatrix& m = *marker;
            // The buffer starts with a comma for every marker but the first. The code is printed
            // as four hex digits next to its marker number.
            std::snprintf(buf, sizeof buf, "%s{\"marker\":%d,\"code\":\"0x%04X\",", first ? "" : ",",
                          trk::MarkerNumberOfCode(m.code), static_cast<unsigned>(m.code));
            line += buf;
            // Held is -1 without smoothing, so raw detections carry no "held" key.
            if (held >= 0)
                line += held ? "\"held\":true," : "\"held\":false,";
            line += "\"corners\":[";
            first = false;
            for (int i = 0; i < 4; ++i) {
                // Back from centred camera coordinates to the picture as the user sees it.
                const float u = m.corners[i].x, v = m.corners[i].y;
                const float x = m_mirror ? static_cast<float>(m_frame.cols - 1) - (u + cx) : u + cx;
                const float y = v + cy;
                std::snprintf(buf, sizeof buf, "%s[%.3f,%.3f]", i ? "," : "", x, y);
                line += buf;
            }
            // Numbers use fixed decimals, so finite values always print as valid JSON numbers.
            std::snprintf(buf, sizeof buf, "],\"rotation\":[%.6f,%.6f,%.6f,%.6f],\"translation\":[%.4f,%.4f,%.4f]}",
                          m.rotation[0], m.rotation[1], m.rotation[2], m.rotation[3], m.translation[0],
                          m.translation[1], m.translation[2]);
            line += buf;
        }
        line += "]}\n";
        // Each line is flushed so a program reading the pipe gets each frame as soon as it is
        // tracked.
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }

private:
    // ,"stages":{...}: milliseconds of each stage of the tracker on this frame, in the order they run.
    static std::string stagesJson(const trk::StageTimes& t)
    {
        const std::pair<const char*, double> stages[] = {
            {"binarise", t.binarise},   {"contours", t.contours}, {"candidates", t.candidates},
            {"reading", t.reading},     {"fallback", t.fallback}, {"refinement", t.refinement},
            {"threshold", t.threshold}, {"pose", t.pose},
        };
        std::string out = ",\"stages\":{";
        char buf[64];
        for (const auto& [name, ms] : stages) {
            // out ends in '{' only before the first stage, which is how the leading comma is
            // skipped.
            std::snprintf(buf, sizeof buf, "%s\"%s\":%.3f", out.back() == '{' ? "" : ",", name, ms);
            out += buf;
        }
        return out + "}";
    }

    void setFallback(trk::CMarkerDetector::eFallback mode)
    {
        // --classic overrides every requested mode with FallbackOff.
        m_detector.SetFallback(m_classic ? trk::CMarkerDetector::FallbackOff : mode);
    }

    float m_focal;
    bool m_mirror;
    bool m_classic;
    bool m_profile;
    trk::MarkerTracks* m_tracks;
    trk::CMarkerDetector m_detector;
    cv::Mat m_frame;
    std::vector<std::pair<const trk::CMarkerMatrix*, int>> m_shown; // the markers to print; held 1, 0, or -1 unsaid
};

// Compares suffixes in lower case, so "a.PNG" counts. Every other file is handed to the video
// reader.
bool isPictureSuffix(const QString& file)
{
    const QString s = QFileInfo(file).suffix().toLower();
    return s == QLatin1String("png") || s == QLatin1String("jpg") || s == QLatin1String("jpeg") ||
           s == QLatin1String("bmp");
}

} // namespace

int runTrack(const QStringList& args)
{
    OptionParser p("track",
                   QStringLiteral("Runs the marker tracker on pictures (PNG, JPEG, BMP) or videos, configured as "
                                  "the programs' view, and prints one JSON object per frame."));
    p.addOption({QStringLiteral("focal"), QStringLiteral("Camera focal length in pixels (default 700)."),
                 QStringLiteral("F"), QStringLiteral("700")});
    p.addOption({QStringLiteral("mirror"), QStringLiteral("Track as the mirrored view does.")});
    p.addOption({QStringLiteral("classic"),
                 QStringLiteral("Track with the classic pass alone, without the fallback that keeps markers in "
                                "poor light, far away or at steep angles.")});
    p.addOption({QStringLiteral("profile"),
                 QStringLiteral("Add to each frame the milliseconds of each stage of the tracker: \"stages\" with "
                                "binarise, contours, candidates, reading, fallback, refinement, threshold and pose.")});
    p.addOption({QStringLiteral("smooth"),
                 QStringLiteral("Print the steady markers the programs draw: each marker followed from frame to "
                                "frame and steadied, a sudden turn shown only once the next frame confirms it, and "
                                "a lost marker kept for a few frames with \"held\": true. Videos are tracked each "
                                "as one sequence, and the pictures given, in order, as one sequence.")});
    p.addOption({QStringLiteral("hold"),
                 QStringLiteral("With --smooth: frames a lost marker is kept, 0 to 300 (default 5)."),
                 QStringLiteral("N"), QStringLiteral("5")});
    p.addOption({QStringLiteral("fps"),
                 QStringLiteral("With --smooth: frames a second of a sequence of pictures, and of a video that does "
                                "not say (default 30)."),
                 QStringLiteral("F"), QStringLiteral("30")});
    p.addPositionalArgument(QStringLiteral("FILES"), QStringLiteral("Pictures or video files."),
                            QStringLiteral("FILES..."));
    if (const int code = p.parseArguments(args); code >= 0)
        return code;
    bool ok = false;
    // The negated comparison also rejects NaN, which fails every comparison.
    const float focal = p.value(QStringLiteral("focal")).toFloat(&ok);
    // Infinity would reach the poses and print "inf", which is not JSON.
    if (!ok || !std::isfinite(focal) || !(focal > 0.0f))
        return p.fail(QStringLiteral("--focal needs a positive number, not '%1'").arg(p.value(QStringLiteral("focal"))),
                      2);
    const bool smooth = p.isSet(QStringLiteral("smooth"));
    trk::MarkerTracks tracks;
    trk::TrackParams steady;
    // The option has a default of 5, so this runs even without --smooth. SetParams decides whether
    // the count is accepted.
    steady.holdFrames = p.value(QStringLiteral("hold")).toInt(&ok);
    if (!ok || !tracks.SetParams(steady))
        return p.fail(
            QStringLiteral("--hold needs a whole number 0..300, not '%1'").arg(p.value(QStringLiteral("hold"))), 2);
    const double fps = p.value(QStringLiteral("fps")).toDouble(&ok);
    if (!ok || !std::isfinite(fps) || fps < 1.0 || fps > 1000.0)
        return p.fail(QStringLiteral("--fps needs a number 1..1000, not '%1'").arg(p.value(QStringLiteral("fps"))), 2);
    // Defaults pass the checks above; only an explicitly given --hold or --fps is refused without
    // --smooth.
    if (!smooth && (p.isSet(QStringLiteral("hold")) || p.isSet(QStringLiteral("fps"))))
        return p.fail(QStringLiteral("--hold and --fps go with --smooth"), 2);
    const QStringList files = p.positionalArguments();
    if (files.isEmpty())
        return p.fail(QStringLiteral("no files given (try 'quorvane track --help')"), 2);

    // Keeps OpenCV's own log messages from mixing with the tool's output.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    FrameTracker tracker(focal, p.isSet(QStringLiteral("mirror")), p.isSet(QStringLiteral("classic")),
                         p.isSet(QStringLiteral("profile")), smooth ? &tracks : nullptr);
    int failures = 0;
    int sequenceIndex = 0; // of the pictures steadied as one sequence
    // With --smooth, the pictures form one sequence from the first file onwards.
    if (smooth)
        tracker.startVideo();
    for (const QString& file : files) {
        if (const QString problem = quorvane::regularFileProblem(file); !problem.isEmpty()) {
            // The failure is reported and the loop goes on; any failure makes the run exit 1.
            p.fail(QStringLiteral("%1: %2").arg(file, problem));
            ++failures;
            continue;
        }
        if (isPictureSuffix(file)) {
            // The header's size is checked before decoding: a file of a few bytes can claim gigapixels.
            cv::Mat picture;
            switch (Vandrel::readPictureFile(file.toStdString(), picture)) {
            case Vandrel::PictureRead::Ok:
                if (smooth) {
                    // Seconds follow the position in the sequence: at 30 fps, the third picture
                    // (index 2) is shown at 0.0667 s. The index counts every picture of the run,
                    // including those after a video.
                    tracker.track(file, sequenceIndex, picture, sequenceIndex / fps);
                    ++sequenceIndex;
                    continue;
                }
                // Without --smooth, each picture stands alone as frame 0, with the fallback
                // looking at it.
                tracker.startPicture();
                tracker.track(file, 0, picture);
                continue;
            case Vandrel::PictureRead::TooLarge:
                p.fail(QStringLiteral("%1: too large a picture (more than %2 x %2 pixels)")
                           .arg(file)
                           .arg(Vandrel::kLargestPictureSide));
                break;
            case Vandrel::PictureRead::NotAPicture:
                p.fail(QStringLiteral("%1: not a readable picture").arg(file));
                break;
            }
            // Reached only from TooLarge or NotAPicture, after their message.
            ++failures;
            continue;
        }
        // Counts the frames tracked. It stays 0 when the file gives no frame at all.
        int index = 0;
        try {
            cv::VideoCapture video(file.toStdString());
            cv::Mat frame;
            // Called even without --smooth: it sets the tracking fallback, and with no tracks
            // there is nothing to reset.
            tracker.startVideo();
            // Frame times from the clip's rate: its position stamps are not kept by every container.
            const double rate = video.isOpened() ? video.get(cv::CAP_PROP_FPS) : 0.0;
            // A clip reporting 0, NaN or more than 1000 fps uses --fps instead. At 25 fps, frame
            // 50 is at 2.0 s.
            const double clipFps = std::isfinite(rate) && rate >= 1.0 && rate <= 1000.0 ? rate : fps;
            // Stops at the end of the file or at the first empty frame.
            while (video.isOpened() && video.read(frame) && !frame.empty()) {
                tracker.track(file, index, frame, index / clipFps);
                ++index;
            }
            // Pictures after a video start a sequence of their own.
            if (smooth)
                tracker.startVideo();
        } catch (const cv::Exception&) {
            // A decoder that gives up mid-file: the frames tracked so far stand, the file counts as failed.
            index = index ? -1 : 0;
        }
        // 0 means no frame was read; -1 means the decoder threw after some frames were tracked and
        // printed.
        if (index <= 0) {
            p.fail(index == 0 ? QStringLiteral("%1: not a readable picture or video").arg(file)
                              : QStringLiteral("%1: the video breaks off").arg(file));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

} // namespace qvtool
