// Road ribbon benchmark (not a test): the cost of one rebuild of roads shaped like the
// delivered ones (5 roads of 46, 64, 64, 82 and 46 points), which is why the buffers are
// written only on the two updates after a load and the lights then move by one shader
// constant per road. Prints microseconds per rebuild.
//   scene_effects_road_bench [ITERATIONS]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "scene/roads/RoadManager.h"

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int pointCounts[] = {46, 64, 64, 82, 46};
    auto manager = std::make_unique<RoadManager>();
    manager->samplesPerSegment = kRoadSamplesPerSegment;
    manager->roadCount = 5;
    int segments = 0;
    for (int r = 0; r < 5; ++r) {
        Road& road = manager->roads[r];
        road.pointCount = static_cast<uint16_t>(pointCounts[r]);
        road.textureLength = 120.0f;
        road.closed = r == 0 || r == 4;
        for (int i = 0; i < road.pointCount; ++i) {
            const float angle = 0.05f * i + r;
            road.points[i] = RoadPoint{800.0f * std::cos(angle), 0.0f, 800.0f * std::sin(angle) + 40.0f * i, 25.0f};
        }
        segments += WholeSegmentCount(road.pointCount);
    }
    std::vector<SceneVertex> outline(kRoadOutlineVerticesPerSegment * 27);
    std::vector<SceneVertex> ribbon(RibbonBufferVertices(27));

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
        for (int r = 0; r < 5; ++r) manager->WriteRoadVertices(r, outline.data(), ribbon.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int pairs = 0;
    for (int r = 0; r < 5; ++r) pairs += manager->roads[r].pairCount;
    std::printf("roads 5, segments %d, ribbon pairs %d\n", segments, pairs);
    std::printf("rebuild of every road: %.1f us (%d iterations)\n", seconds * 1e6 / iterations, iterations);
    return 0;
}
