/*
 * Scales images to a given size or to half size, treating the four 8-bit channels of a pixel
 * alike. ResizeImage has AxisTaps turn each axis into lists of weighted source indices, which
 * ResampleInto applies first across the columns, then down the rows; HalveImage averages 2x2
 * blocks directly in integers. Both build the result aside and move it out at the end, so a call
 * that returns false leaves the output as it was, and the output may be the source.
 */
#include "d3dx/ImageResample.h"

#include "d3dx/D3dxTexture.h"

namespace d3dx {
namespace {

struct Tap {
    int index;
    float weight;
};

// For each destination index, the source indices it covers with their shares (summing to 1).
std::vector<std::vector<Tap>> AxisTaps(int sourceLength, int destinationLength, ResampleFilter filter) {
    std::vector<std::vector<Tap>> taps(destinationLength);
    // Source pixels per destination pixel; above 1 the axis shrinks. Both lengths must be at least
    // 1.
    double scale = static_cast<double>(sourceLength) / destinationLength;
    for (int i = 0; i < destinationLength; ++i) {
        double start = i * scale, end = (i + 1) * scale;
        if (filter == ResampleFilter::Point || scale <= 1.0) {
            // The pixel under the centre of the span. Enlarging 2 to 4 has centres 0.25, 0.75,
            // 1.25 and 1.75, so the indices are 0, 0, 1, 1; the box filter enlarges this way too.
            int nearest = static_cast<int>((start + end) * 0.5);
            taps[i].push_back({nearest < sourceLength ? nearest : sourceLength - 1, 1.0f});
            continue;
        }
        for (int s = static_cast<int>(start); s < sourceLength && s < end; ++s) {
            // The overlap of source pixel s with the span. From 5 to 2 the scale is 2.5 and the
            // first span is 0 to 2.5, so pixels 0, 1 and 2 are covered by 1, 1 and 0.5 and weigh
            // 0.4, 0.4 and 0.2.
            double covered = (s + 1 < end ? s + 1 : end) - (s > start ? s : start);
            if (covered > 0) taps[i].push_back({s, static_cast<float>(covered / scale)});
        }
    }
    return taps;
}

// The separable box or point resample of source into the already sized result.
void ResampleInto(const Image& source, ResampleFilter filter, Image* resizedImage) {
    Image& result = *resizedImage;
    const int width = result.width, height = result.height;
    std::vector<std::vector<Tap>> columns = AxisTaps(source.width, width, filter);
    std::vector<std::vector<Tap>> rows = AxisTaps(source.height, height, filter);
    // Horizontal pass into float channels, then vertical pass per output row.
    std::vector<float> horizontal(static_cast<size_t>(width) * source.height * 4, 0.0f);
    for (int y = 0; y < source.height; ++y) {
        const uint32_t* in = source.Row(y);
        float* out = horizontal.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4)
            for (const Tap& tap : columns[x]) {
                uint32_t p = in[tap.index];
                // Channels stay floats here, so rounding to 8 bits happens once, after the
                // vertical pass.
                for (int c = 0; c < 4; ++c) out[c] += tap.weight * ((p >> (c * 8)) & 255);
            }
    }
    for (int y = 0; y < height; ++y) {
        uint32_t* out = result.Row(y);
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& tap : rows[y]) {
                const float* in = horizontal.data() + (static_cast<size_t>(tap.index) * width + x) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += tap.weight * in[c];
            }
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding 0.5 rounds to nearest; the clamp keeps a float error from spilling into
                // the neighbouring channel.
                int v = static_cast<int>(sum[c] + 0.5f);
                p |= static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)) << (c * 8);
            }
            out[x] = p;
        }
    }
}

}  // namespace

ResampleFilter ResampleFilterFromD3dx(DWORD filter) {
    // Only the low byte selects the filter; higher bits are ignored. Linear and triangle fall to
    // Box as well.
    DWORD kind = filter & 0xff;
    return (filter != D3DX_DEFAULT && (kind == D3DX_FILTER_NONE || kind == D3DX_FILTER_POINT))
               ? ResampleFilter::Point
               : ResampleFilter::Box;
}

bool ResizeImage(const Image& source, int width, int height, ResampleFilter filter, Image* resized) {
    Image result;
    result.sourceFormat = source.sourceFormat;
    result.fileFormat = source.fileFormat;
    if (!result.Allocate(width, height)) return false;
    if (width == source.width && height == source.height) {
        result.pixels = source.pixels;  // same size: a copy, whatever the filter
        *resized = std::move(result);
        return true;
    }
    try {
        ResampleInto(source, filter, &result);
    } catch (const std::bad_alloc&) {
        return false;
    }
    *resized = std::move(result);
    return true;
}

bool HalveImage(const Image& source, Image* halved) {
    Image result;
    result.sourceFormat = source.sourceFormat;
    result.fileFormat = source.fileFormat;
    // A side of 1 stays 1. An odd side rounds down and its last row or column is not read: 5x3
    // gives 2x1 from columns 0 to 3 and rows 0 and 1.
    const int stepX = source.width > 1 ? 2 : 1, stepY = source.height > 1 ? 2 : 1;
    if (!result.Allocate(source.width / stepX, source.height / stepY)) return false;
    for (int y = 0; y < result.height; ++y) {
        const uint32_t* top = source.Row(y * stepY);
        const uint32_t* bottom = source.Row(y * stepY + stepY - 1);
        uint32_t* out = result.Row(y);
        for (int x = 0; x < result.width; ++x) {
            // A side of 1 reads its pixel twice, which leaves the average of the other side.
            const int left = x * stepX, right = left + stepX - 1;
            const uint32_t corners[4] = {top[left], top[right], bottom[left], bottom[right]};
            // Two channels at a time in 16-bit lanes; four 8-bit values cannot overflow one.
            uint32_t evenSum = 0x00020002u, oddSum = 0x00020002u;  // +2: rounding of the /4
            for (uint32_t corner : corners) {
                evenSum += corner & 0x00ff00ffu;
                oddSum += (corner >> 8) & 0x00ff00ffu;
            }
            // The mask drops the bits that the shift moves from the upper lane into the lower.
            // Channel values 1, 2, 2, 2 sum to 7, the rounding makes 9, and 9 >> 2 gives 2.
            out[x] = ((evenSum >> 2) & 0x00ff00ffu) | (((oddSum >> 2) & 0x00ff00ffu) << 8);
        }
    }
    *halved = std::move(result);
    return true;
}

}  // namespace d3dx
