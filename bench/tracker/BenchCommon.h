// What the tracker benchmark's sections share: the peers' marker families and detectors, the
// scoring of detections against the synthesiser's truth, and the timing helpers.
#pragma once

#include "MarkerDetect.h"

#include <opencv2/aruco.hpp>
#include <opencv2/core.hpp>

#include <apriltag/apriltag.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

constexpr float kFocal = 700.0f;
constexpr float kPi = 3.14159265f;
// A detection counts only with the right id and every corner within this distance of the truth.
constexpr float kCornerTolerance = 4.0f;

struct Options
{
    bool quick = false;
    bool speed = true;
    bool conditions = true;
    bool pose = true;
    bool steady = true;
};

// ---------------------------------------------------------------------------------------------
// The peers' families and their printed patterns: the black square edge to edge, one pixel per cell.

enum Family { Ours, Aruco, Tag16h5, Tag36h11, FamilyCount };

struct AprilFamilies
{
    apriltag_family_t* tag16;
    apriltag_family_t* tag36;
    AprilFamilies();
    AprilFamilies(const AprilFamilies&) = delete;
    AprilFamilies& operator=(const AprilFamilies&) = delete;
    ~AprilFamilies();
};

cv::Mat AprilPattern(apriltag_family_t* fam, int id);
cv::Mat Pattern(Family f, int id, const cv::Ptr<cv::aruco::Dictionary>& dict, const AprilFamilies& april);

// ---------------------------------------------------------------------------------------------
// Detections and scoring

struct Detection
{
    int id = -1;
    cv::Point2f c[4];
    bool fallback = false; // ours: found by the fallback rather than the first pass
};

struct Truth
{
    int id;
    cv::Point2f c[4];
};

struct Score
{
    long inView = 0;
    long found = 0;
    long falseDetections = 0;
    long fallbackFalse = 0; // of the false detections, those the fallback found
    long wrongCorner0 = 0;
    long frames = 0;
    std::vector<float> cornerErrors;
    std::vector<float> fallbackCornerErrors; // of the markers the fallback found

    void Add(const std::vector<Truth>& truth, const std::vector<Detection>& dets);
    double Rate() const;
    double FalsePerFrame() const;
};

// Area of a quadrilateral.
float PolygonArea(const trk::SPoint2f* c);

double Median(std::vector<double> v);
float MedianF(std::vector<float> v);
// The value below which the given fraction of v lies (nearest rank).
double Percentile(std::vector<double> v, double fraction);

// Our detector's markers of the last frame, with corners back in picture pixels (the detector
// set up as the non-mirrored view).
void OurDetections(const trk::CMarkerDetector& det, int width, int height, std::vector<Detection>& out);

// ---------------------------------------------------------------------------------------------
// The peers, one thread each, with their default parameters; grey conversion inside the call.

class Peers
{
public:
    explicit Peers(const cv::Ptr<cv::aruco::Dictionary>& dict);
    ~Peers();
    Peers(const Peers&) = delete;
    Peers& operator=(const Peers&) = delete;

    // Detects in a picture (top row first, blue-green-red); results of the last call.
    void RunAruco(const cv::Mat& picture);
    void ArucoResults(std::vector<Detection>& out) const;
    void RunApril(Family family, const cv::Mat& picture);
    void AprilResults(std::vector<Detection>& out);

    const AprilFamilies& Families() const { return m_april; }

private:
    cv::Ptr<cv::aruco::Dictionary> m_dict;
    cv::Ptr<cv::aruco::DetectorParameters> m_params;
    std::vector<std::vector<cv::Point2f>> m_arucoCorners, m_arucoRejected;
    std::vector<int> m_arucoIds;
    cv::Mat m_grey;
    AprilFamilies m_april;
    apriltag_detector_t* m_td16;
    apriltag_detector_t* m_td36;
    zarray_t* m_aprilDets = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Contenders: one timed call per frame; results are read outside the timing.

struct Contender
{
    std::string name;
    std::function<void(int)> run;                              // timed
    std::function<void(int, std::vector<Detection>&)> results; // empty for the floor
    std::function<bool()> fallbackRan;                         // ours + fallback: whether it ran in the call
    std::vector<double> times;                                 // ms, one per timed call
    std::vector<int> frameOfCall;                              // frame index of each timed call
    std::vector<char> ranInCall;                               // fallbackRan of each timed call
    Score score;
};

// Plays every frame through every contender: one pass each untimed (whose results go to
// firstPass for contender 0, when given), one to size the repetitions, then `passes` timed passes
// round robin, so that a busy moment of the shared machine hits every contender alike. Fast
// contenders repeat their pass so that each gets at least about minPassMs of calls per round.
// before(contender, frame, timed) runs outside the timing before each call.
void PlayRoundRobin(std::vector<Contender>& cs, const std::vector<std::vector<Truth>>& truth, int passes,
                    double minPassMs, Score* firstPass, const std::function<void(size_t, int, bool)>& before = {});

// Our detector set up as the non-mirrored view of the programs.
void SetupOurs(trk::CMarkerDetector& det, int width, int height);

// Sections of the benchmark.
void RunSpeed(const Options& opt, const cv::Ptr<cv::aruco::Dictionary>& dict);
void RunConditions(const Options& opt, const cv::Ptr<cv::aruco::Dictionary>& dict);
void RunPoseStability(const Options& opt, const cv::Ptr<cv::aruco::Dictionary>& dict);
void RunSteady(const Options& opt);

// Writes the first `count` clean-desk scenes of the speed section at width x height with n markers
// as pictures (top row first) into dir, for `quorvane track`; prints their names.
bool WriteCleanDeskScenes(const std::string& dir, int width, int height, int n, int count);

} // namespace bench
