#include "platform/GifFile.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// Codes packed least significant bit first, then cut into sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void Put(unsigned code, int bits)
    {
        buffer_ |= static_cast<std::uint32_t>(code) << filled_;
        filled_ += bits;
        while (filled_ >= 8) {
            Byte(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    void End()
    {
        if (filled_ > 0)
            Byte(static_cast<std::uint8_t>(buffer_ & 0xFF));
        buffer_ = 0;
        filled_ = 0;
        Flush();
        out_.push_back(0);  // the empty block ends the data
    }

private:
    void Byte(std::uint8_t b)
    {
        block_[length_++] = b;
        if (length_ == 255)
            Flush();
    }
    void Flush()
    {
        if (length_ == 0)
            return;
        out_.push_back(static_cast<std::uint8_t>(length_));
        out_.insert(out_.end(), block_, block_ + length_);
        length_ = 0;
    }

    std::vector<std::uint8_t>& out_;
    std::uint32_t buffer_ = 0;
    int filled_ = 0;
    std::uint8_t block_[255];
    int length_ = 0;
};

// The strings of the LZW table as (prefix code, next index) pairs in an open
// hash table, cleared when the codes run out at 4095.
class LzwTable {
public:
    static constexpr int kSize = 1 << 13;  // twice the codes, a power of two

    void Clear() { std::fill(std::begin(keys_), std::end(keys_), kEmpty); }
    // The code of the string, or -1 with slot set where to add it.
    int Find(std::uint32_t key, int& slot) const
    {
        int i = static_cast<int>((key * 2654435761u) >> 19) & (kSize - 1);
        while (keys_[i] != kEmpty) {
            if (keys_[i] == key)
                return codes_[i];
            i = (i + 1) & (kSize - 1);
        }
        slot = i;
        return -1;
    }
    void Add(int slot, std::uint32_t key, int code)
    {
        keys_[slot] = key;
        codes_[slot] = static_cast<std::uint16_t>(code);
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::uint32_t keys_[kSize];
    std::uint16_t codes_[kSize];
};

void Put16(std::vector<std::uint8_t>& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The number of bits an index below count needs, at least 2 (GIF's least).
int BitsFor(std::size_t count)
{
    int bits = 2;
    while ((std::size_t{1} << bits) < count)
        ++bits;
    return bits;
}

// The hundredths of a second at which grid point s falls: round(3.125 s).
long long Hundredths(long long slot)
{
    return (25 * slot + 4) / 8;
}

}  // namespace

std::vector<std::uint8_t> GifImageData(const std::uint8_t* indices, std::size_t count, int minCodeSize)
{
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(minCodeSize));
    CodeWriter writer(out);
    const int clear = 1 << minCodeSize, end = clear + 1;
    int codeSize = minCodeSize + 1;
    int next = end + 1;
    auto table = std::make_unique<LzwTable>();
    table->Clear();
    writer.Put(static_cast<unsigned>(clear), codeSize);
    if (count > 0) {
        int prefix = indices[0];
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint8_t c = indices[i];
            const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | c;
            int slot = 0;
            const int code = table->Find(key, slot);
            if (code >= 0) {
                prefix = code;
                continue;
            }
            writer.Put(static_cast<unsigned>(prefix), codeSize);
            if (next < 4096) {
                table->Add(slot, key, next);
                // The reader adds its entry one code later: it widens its
                // codes once this one no longer fits.
                if (next == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
                ++next;
            } else {
                writer.Put(static_cast<unsigned>(clear), codeSize);
                table->Clear();
                codeSize = minCodeSize + 1;
                next = end + 1;
            }
            prefix = c;
        }
        writer.Put(static_cast<unsigned>(prefix), codeSize);
    }
    writer.Put(static_cast<unsigned>(end), codeSize);
    writer.End();
    return out;
}

GifRecording::GifRecording(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      shown_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u),
      pending_(shown_.size(), 0xFFFFFFFFu)
{
}

int GifRecording::IndexOf(std::uint32_t colour)
{
    const auto found = indexOf_.find(colour);
    if (found != indexOf_.end())
        return found->second;
    if (palette_.size() == 256)
        return -1;
    const int index = static_cast<int>(palette_.size());
    palette_.push_back(colour);
    indexOf_.emplace(colour, index);
    return index;
}

bool GifRecording::Keep(const std::uint32_t* pixels, int width, int height, int stride, double ms)
{
    if (tooMany_)
        return false;
    const long long slot = static_cast<long long>(std::ceil(std::max(ms, 0.0) * 32 / 1000));
    if (pendingSlot_ >= 0 && slot > pendingSlot_) {
        Commit();
        if (tooMany_)
            return false;
    }
    if (pendingSlot_ < 0 || slot > pendingSlot_)
        pendingSlot_ = slot;
    const int w = std::min(width, width_), h = std::min(height, height_);
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* to = pending_.data() + static_cast<std::size_t>(y) * width_;
        if (y < h && w > 0) {
            std::copy(pixels + static_cast<std::ptrdiff_t>(y) * stride,
                      pixels + static_cast<std::ptrdiff_t>(y) * stride + w, to);
            std::fill(to + w, to + width_, 0xFFFFFFFFu);
        } else {
            std::fill(to, to + width_, 0xFFFFFFFFu);
        }
    }
    return true;
}

// The first frame is the whole picture; each later one the rectangle about
// every pixel that differs from the picture shown before it, or one pixel
// when none does, so that its delay still has a frame to hang on.
void GifRecording::Commit()
{
    Rect changed{0, 0, width_, height_};
    if (!frames_.empty()) {
        int left = width_, right = -1, top = height_, bottom = -1;
        for (int y = 0; y < height_; ++y) {
            const std::uint32_t* a = pending_.data() + static_cast<std::size_t>(y) * width_;
            const std::uint32_t* b = shown_.data() + static_cast<std::size_t>(y) * width_;
            if (std::equal(a, a + width_, b))
                continue;
            int x0 = 0;
            while (a[x0] == b[x0])
                ++x0;
            int x1 = width_ - 1;
            while (a[x1] == b[x1])
                --x1;
            left = std::min(left, x0);
            right = std::max(right, x1);
            top = std::min(top, y);
            bottom = y;
        }
        changed = right < 0 ? Rect{0, 0, 1, 1} : Rect{left, top, right - left + 1, bottom - top + 1};
    }
    indices_.resize(static_cast<std::size_t>(changed.width) * static_cast<std::size_t>(changed.height));
    std::size_t n = 0;
    std::uint32_t lastColour = 0;
    int lastIndex = -1;
    for (int y = changed.top; y < changed.YEnd(); ++y) {
        const std::uint32_t* row = pending_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = changed.left; x < changed.XEnd(); ++x) {
            const std::uint32_t colour = row[x] & 0xFFFFFFu;
            if (lastIndex < 0 || colour != lastColour) {
                lastIndex = IndexOf(colour);
                lastColour = colour;
                if (lastIndex < 0) {
                    tooMany_ = true;
                    return;
                }
            }
            indices_[n++] = static_cast<std::uint8_t>(lastIndex);
        }
    }
    frames_.push_back({changed, pendingSlot_, GifImageData(indices_.data(), n, BitsFor(palette_.size()))});
    for (int y = changed.top; y < changed.YEnd(); ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * width_ + changed.left;
        std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(at),
                  pending_.begin() + static_cast<std::ptrdiff_t>(at + changed.width),
                  shown_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

std::vector<std::uint8_t> GifRecording::Finish(double endMs)
{
    // A file has at least one frame: without a picture kept, a white one.
    if (pendingSlot_ < 0 && frames_.empty())
        pendingSlot_ = 0;
    if (pendingSlot_ >= 0 && !tooMany_)
        Commit();
    const long long endSlot =
        std::max(frames_.empty() ? 1LL : frames_.back().slot + 1,
                 static_cast<long long>(std::ceil(std::max(endMs, 0.0) * 32 / 1000)));
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, width_);
    Put16(out, height_);
    const int tableBits = BitsFor(std::max<std::size_t>(palette_.size(), 1));
    out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (tableBits - 1)));  // global table, 8-bit colour
    out.push_back(0);  // background
    out.push_back(0);  // no aspect ratio
    // The colours that occur; the table's size is a power of two, the rest
    // of it the last colour again.
    for (std::size_t i = 0; i < (std::size_t{1} << tableBits); ++i) {
        const std::uint32_t c = palette_.empty() ? 0xFFFFFFu : palette_[std::min(i, palette_.size() - 1)];
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c));
    }
    // Loop for ever.
    const std::uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                 0x03, 0x01, 0x00, 0x00, 0x00};
    out.insert(out.end(), std::begin(loop), std::end(loop));
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        const long long until = i + 1 < frames_.size() ? frames_[i + 1].slot : endSlot;
        long long delay = Hundredths(until) - Hundredths(f.slot);
        // The graphic control: the frame stays under the next (disposal 1).
        const std::uint8_t control[] = {0x21, 0xF9, 0x04, 0x04};
        out.insert(out.end(), std::begin(control), std::end(control));
        Put16(out, static_cast<int>(std::min<long long>(delay, 0xFFFF)));
        out.push_back(0);  // no transparent index
        out.push_back(0);
        out.push_back(0x2C);
        Put16(out, f.rect.left);
        Put16(out, f.rect.top);
        Put16(out, f.rect.width);
        Put16(out, f.rect.height);
        out.push_back(0);  // no local table, not interlaced
        out.insert(out.end(), f.data.begin(), f.data.end());
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace platform
