// Tracker benchmark: our ProcessFrame against OpenCV's ArUco detector and AprilTag 3 on the same
// synthesised scenes: on the clean desk against the floor of our own pipeline, in camera-like
// conditions (uneven light, far markers, steep views, blur, noise, JPEG, decoys) with the fallback
// on and off, and the pose stability of a marker held still under sensor noise. Prints markdown
// tables; timings are reported, never asserted. Last, steady markers: jitter at rest and lag in
// motion with and without MarkerTracks, and its cost per frame.
//
//   bench_tracker [--quick] [--speed-only | --conditions-only | --pose-only | --steady-only]
//   bench_tracker --write-scenes DIR   the clean desk's 640 x 480 scenes with 20 markers as PNG pictures

#include "BenchCommon.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/core/version.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace bench;

namespace {

float DefaultDecimate()
{
    apriltag_detector_t* td = apriltag_detector_create();
    const float d = td->quad_decimate;
    apriltag_detector_destroy(td);
    return d;
}

std::string CpuName()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    return "unknown";
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            opt.quick = true;
        } else if (std::strcmp(argv[i], "--speed-only") == 0) {
            opt.conditions = opt.pose = opt.steady = false;
        } else if (std::strcmp(argv[i], "--conditions-only") == 0) {
            opt.speed = opt.pose = opt.steady = false;
        } else if (std::strcmp(argv[i], "--pose-only") == 0) {
            opt.speed = opt.conditions = opt.steady = false;
        } else if (std::strcmp(argv[i], "--steady-only") == 0) {
            opt.speed = opt.conditions = opt.pose = false;
        } else if (std::strcmp(argv[i], "--write-scenes") == 0 && i + 1 < argc) {
            // The speed section's frames for `quorvane track --profile`, which splits a frame's time by stage.
            return WriteCleanDeskScenes(argv[i + 1], 640, 480, 20, 8) ? 0 : 1;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--quick] [--speed-only | --conditions-only | --pose-only | --steady-only] | "
                         "--write-scenes DIR\n",
                         argv[0]);
            return 2;
        }
    }
    // One thread for everyone: the peers parallelise internally unless told not to.
    cv::setNumThreads(1);
    const cv::Ptr<cv::aruco::Dictionary> dict = cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50);

    std::printf("# Tracker benchmark%s\n\n", opt.quick ? " (quick)" : "");
    std::printf(
        "CPU: %s, %d hardware threads; %s build; OpenCV %s (1 thread); AprilTag %s (nthreads 1, quad_decimate %.1f).\n",
        CpuName().c_str(), cv::getNumberOfCPUs(), QUORVANE_BUILD_TYPE, CV_VERSION, QUORVANE_APRILTAG_VERSION,
        static_cast<double>(DefaultDecimate()));
    std::fflush(stdout);
    if (opt.speed)
        RunSpeed(opt, dict);
    if (opt.conditions)
        RunConditions(opt, dict);
    if (opt.pose)
        RunPoseStability(opt, dict);
    if (opt.steady)
        RunSteady(opt);
    return 0;
}