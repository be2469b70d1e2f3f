// Pose stability: one marker held still, fresh sensor noise in every frame, ours against ArUco's
// corners through solvePnP.
#include "BenchCommon.h"

#include "FrameSynth.h"
#include "MarkerCodes.h"
#include "PoseEstimate.h"
#include "ViewSetup.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// ---------------------------------------------------------------------------------------------
// Pose stability: one marker held still, fresh sensor noise in every frame.

cv::Vec3f Normal(const trk::CQuaternion& q)
{
    // The marker's +z axis turned by q, that is, the marker's normal in camera coordinates.
    const trk::CVector3 n = q.ToMatrix() * trk::CVector3(0.0f, 0.0f, 1.0f);
    return {n[0], n[1], n[2]};
}

float LineAngleDeg(const cv::Vec3f& a, const cv::Vec3f& b)
{
    // fabs makes this the angle between two lines, so opposite normals give 0°: (0,0,1) and
    // (0,0,-1) give c = 1 and 0°. min keeps rounding above 1 away from acos.
    const float c = std::fabs(a.dot(b)) / static_cast<float>(cv::norm(a) * cv::norm(b));
    return std::acos(std::min(1.0f, c)) * 180.0f / kPi;
}

float MatrixAngleDeg(const cv::Matx33d& a, const cv::Matx33d& b)
{
    // aᵀb is the rotation from a to b; its trace is 1 + 2 cos θ, so θ = acos((trace − 1)/2).
    // Identical matrices give trace 3, c = 1 and 0°; clamp keeps rounding inside acos's range.
    const cv::Matx33d r = a.t() * b;
    const double c = std::clamp((r(0, 0) + r(1, 1) + r(2, 2) - 1.0) * 0.5, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 180.0 / CV_PI);
}

// Per-row counts for one detector; the totals keep the sums of the counts and the largest of the
// maxima.
struct Stability
{
    long frames = 0, detected = 0, flips = 0;
    float maxJump = 0.0f, maxTiltError = 0.0f;
    std::vector<float> jumps;
};

// The same seed gives the same noise, so ours and ArUco see identical noise in frame i.
void AddNoise(const cv::Mat& clean, cv::Mat& out, float sigma, uint64_t seed)
{
    // The synthesiser's sensor noise, drawn afresh: a signed Gaussian per channel, saturated.
    cv::RNG rng(seed);
    // Signed 16-bit, so negative noise and sums above 255 do not wrap; convertTo back to 8 bits
    // saturates them to 0 to 255.
    cv::Mat noise(clean.size(), CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(sigma));
    cv::Mat wide;
    clean.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(out, CV_8UC3);
}

} // namespace

void RunPoseStability(const Options& opt, const cv::Ptr<cv::aruco::Dictionary>& dict)
{
    const int width = 640, height = 480;
    // Frames per row: 60 in quick mode, 300 otherwise.
    const int frames = opt.quick ? 60 : 300;
    // Ordinary sensor noise at four distances; then heavy noise on the smallest markers the
    // tracker is set up to see (about 40 px across at 2300).
    struct Case
    {
        float distance, sigma;
    };
    // Distance and noise sigma per case; each case runs once per tilt, 6 × 4 = 24 rows.
    const Case cases[] = {{400.0f, 4.0f},  {800.0f, 4.0f},   {1200.0f, 4.0f},
                          {1800.0f, 4.0f}, {1800.0f, 12.0f}, {2300.0f, 12.0f}};
    const float tilts[] = {0.0f, 3.0f, 6.0f, 10.0f};

    std::printf("\n## Pose stability\n\n");
    std::printf("One marker held still at 640 x 480, f = %.0f, tilted about an axis 30 degrees off the picture's "
                "horizontal, spun 15 degrees, centre 40 px right and 30 px up; %d frames per row, each with "
                "fresh Gaussian sensor noise of the given sigma (grey levels) over the same textured background. "
                "Jump = rotation between consecutive detected frames; flips = jumps over 10 degrees; "
                "tilt error = angle between the estimated and the true marker normal.\n\n",
                kFocal, frames);
    std::printf("| distance | side px | noise | tilt | ours found | ours max jump | ours flips | ours max tilt err | "
                "ArUco+IPPE found | "
                "ArUco+IPPE max jump | ArUco+IPPE flips | ArUco+IPPE max tilt err |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");

    cv::Ptr<cv::aruco::DetectorParameters> params = cv::aruco::DetectorParameters::create();
    params->cornerRefinementMethod = cv::aruco::CORNER_REFINE_SUBPIX; // as ours refines its corners
    // Principal point at the picture's centre; no lens distortion is passed to solvePnP.
    const cv::Matx33d K(kFocal, 0, width * 0.5, 0, kFocal, height * 0.5, 0, 0, 1);
    // Half of the 135-unit side; the corners run top-left, top-right, bottom-right, bottom-left in
    // the marker plane, the order SOLVEPNP_IPPE_SQUARE requires.
    const float h = 135.0f * 0.5f;
    const std::vector<cv::Point3f> object = {{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};

    Stability totalOurs, totalAruco;
    for (const Case& cs : cases)
        for (float tilt : tilts) {
            const float d = cs.distance, sigma = cs.sigma;
            // The tilt is split over two axes to turn about an axis 30° off horizontal: a tilt of
            // 10 gives 8.66 and 5.
            const float a = 30.0f * kPi / 180.0f;
            const trk::SynthMarker pose =
                trk::PoseMarker(3, d, 15.0f, tilt * std::cos(a), tilt * std::sin(a), 40.0f, -30.0f, kFocal);
            trk::SynthOptions o;
            o.width = width;
            o.height = height;
            o.background = trk::SynthOptions::Textured;
            o.seed = 99;
            trk::SynthMarker arucoMarker = pose;
            // The ArUco marker keeps our marker's pose and only swaps its printed pattern.
            arucoMarker.pattern = Pattern(Aruco, 3, dict, AprilFamilies{});
            // Same options and seed for both, so the textured background is identical and only the
            // printed pattern differs.
            const trk::SynthFrame oursClean = trk::SynthesizeFrame({pose}, o);
            const trk::SynthFrame arucoClean = trk::SynthesizeFrame({arucoMarker}, o);
            const cv::Mat arucoPicture = arucoClean.Picture();
            const cv::Vec3f trueNormal = Normal(pose.rotation);

            trk::CMarkerDetector det;
            trk::SetupLikeView(det, width, height, kFocal);
            det.SetFlipFlags(true, true);
            Stability ours, aruco;
            bool havePrevOurs = false, havePrevAruco = false;
            trk::CQuaternion prevQ;
            cv::Matx33d prevR;
            cv::Mat noisy, grey;
            std::vector<std::vector<cv::Point2f>> corners;
            std::vector<int> ids;
            for (int i = 0; i < frames; ++i) {
                // One seed per frame shared by both detectors; it differs between frames, so each
                // frame gets fresh noise.
                const uint64_t seed = 7777u + static_cast<uint64_t>(i);
                AddNoise(oursClean.frame, noisy, sigma, seed);
                det.ProcessFrame(noisy.data);
                ++ours.frames;
                bool seen = false;
                for (const trk::CMarkerMatrix& m : det.GetMarkers()) {
                    // Only marker 3 is held in view; any other code is ignored.
                    if (trk::MarkerNumberOfCode(m.code) != 3)
                        continue;
                    seen = true;
                    ++ours.detected;
                    ours.maxTiltError = std::max(ours.maxTiltError, LineAngleDeg(Normal(m.rotation), trueNormal));
                    // A jump is measured only between consecutive frames that both found the
                    // marker; a missed frame clears havePrevOurs through seen.
                    if (havePrevOurs) {
                        const float j = trk::RotationDistanceDeg(prevQ, m.rotation);
                        ours.maxJump = std::max(ours.maxJump, j);
                        ours.flips += j > 10.0f ? 1 : 0;
                    }
                    prevQ = m.rotation;
                }
                havePrevOurs = seen;

                AddNoise(arucoPicture, noisy, sigma, seed);
                cv::cvtColor(noisy, grey, cv::COLOR_BGR2GRAY);
                cv::aruco::detectMarkers(grey, dict, corners, ids, params);
                ++aruco.frames;
                seen = false;
                for (size_t k = 0; k < ids.size(); ++k) {
                    if (ids[k] != 3)
                        continue;
                    cv::Vec3d rvec, tvec;
                    // The corners from detectMarkers are passed straight to IPPE_SQUARE with
                    // object's corner order.
                    cv::solvePnP(object, corners[k], K, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE_SQUARE);
                    cv::Matx33d R;
                    cv::Rodrigues(rvec, R);
                    seen = true;
                    ++aruco.detected;
                    // OpenCV's camera looks along +z, ours along -z.
                    const cv::Vec3f n(static_cast<float>(R(0, 2)), static_cast<float>(R(1, 2)),
                                      static_cast<float>(-R(2, 2)));
                    aruco.maxTiltError = std::max(aruco.maxTiltError, LineAngleDeg(n, trueNormal));
                    if (havePrevAruco) {
                        // Relative rotation since the last detected frame; over 10° counts as a
                        // flip.
                        const float j = MatrixAngleDeg(prevR, R);
                        aruco.maxJump = std::max(aruco.maxJump, j);
                        aruco.flips += j > 10.0f ? 1 : 0;
                    }
                    prevR = R;
                }
                havePrevAruco = seen;
            }
            // Square root of the true black square's area in the clean frame: the marker's side in
            // pixels.
            const float side = std::sqrt(PolygonArea(oursClean.truth[0].corners));
            std::printf(
                "| %.0f | %.0f | %.0f | %.0f° | %.0f%% | %.2f° | %ld | %.2f° | %.0f%% | %.2f° | %ld | %.2f° |\n", d,
                side, sigma, tilt, 100.0 * ours.detected / ours.frames, ours.maxJump, ours.flips, ours.maxTiltError,
                100.0 * aruco.detected / aruco.frames, aruco.maxJump, aruco.flips, aruco.maxTiltError);
            std::fflush(stdout);
            // Row into totals: counts summed, maxima taken as the largest over rows.
            for (auto [tot, s] : {std::pair<Stability*, Stability*>{&totalOurs, &ours}, {&totalAruco, &aruco}}) {
                tot->frames += s->frames;
                tot->detected += s->detected;
                tot->flips += s->flips;
                tot->maxJump = std::max(tot->maxJump, s->maxJump);
                tot->maxTiltError = std::max(tot->maxTiltError, s->maxTiltError);
            }
        }
    // Found shares over all rows' frames; jumps and tilt errors are the largest seen in any row.
    std::printf("| **all** | | | | %.1f%% | **%.2f°** | **%ld** | %.2f° | %.1f%% | **%.2f°** | **%ld** | %.2f° |\n",
                100.0 * totalOurs.detected / totalOurs.frames, totalOurs.maxJump, totalOurs.flips,
                totalOurs.maxTiltError, 100.0 * totalAruco.detected / totalAruco.frames, totalAruco.maxJump,
                totalAruco.flips, totalAruco.maxTiltError);
}

} // namespace bench
