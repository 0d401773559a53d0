#include "platform/mcl/repeated_picture.h"
#include <algorithm>

namespace {

constexpr uint8_t PictureStartCode = 0x00;
constexpr uint8_t UserDataStartCode = 0xB2;
constexpr uint8_t ExtensionStartCode = 0xB5;
constexpr uint8_t GroupStartCode = 0xB8;
constexpr uint8_t FirstSliceStartCode = 0x01;
constexpr uint8_t LastSliceStartCode = 0xAF;
constexpr int PictureCodingExtension = 8;

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(int bits, uint32_t value) {
        for (int i = bits - 1; i >= 0; --i) {
            byte_ = static_cast<uint8_t>((byte_ << 1) | ((value >> i) & 1));
            if (++used_ == 8) {
                out_.push_back(byte_);
                byte_ = 0;
                used_ = 0;
            }
        }
    }
    // Zero bits up to the next byte, as every start code needs.
    void Align() {
        if (used_ > 0)
            Put(8 - used_, 0);
    }
    void StartCode(uint8_t code) {
        Align();
        for (const uint8_t byte : {uint8_t(0x00), uint8_t(0x00), uint8_t(0x01), code})
            out_.push_back(byte);
    }

private:
    std::vector<uint8_t>& out_;
    uint8_t byte_ = 0;
    int used_ = 0;
};

// macroblock_address_increment 1 to 33: {code, length}.
constexpr uint8_t AddressIncrement[33][2] = {
    {0x1, 1},   {0x3, 3},   {0x2, 3},   {0x3, 4},   {0x2, 4},   {0x3, 5},   {0x2, 5},
    {0x7, 7},   {0x6, 7},   {0xb, 8},   {0xa, 8},   {0x9, 8},   {0x8, 8},   {0x7, 8},
    {0x6, 8},   {0x17, 10}, {0x16, 10}, {0x15, 10}, {0x14, 10}, {0x13, 10}, {0x12, 10},
    {0x23, 11}, {0x22, 11}, {0x21, 11}, {0x20, 11}, {0x1f, 11}, {0x1e, 11}, {0x1d, 11},
    {0x1c, 11}, {0x1b, 11}, {0x1a, 11}, {0x19, 11}, {0x18, 11}};
constexpr uint32_t AddressEscape = 0x008; // 11 bits, adds 33

void PutAddressIncrement(BitWriter& bits, int increment) {
    while (increment > 33) {
        bits.Put(11, AddressEscape);
        increment -= 33;
    }
    bits.Put(AddressIncrement[increment - 1][1], AddressIncrement[increment - 1][0]);
}

// A macroblock of a P-picture predicted from the same place of the reference with nothing
// added: macroblock_type "motion compensated, not coded", then a zero motion vector.
void PutCopiedMacroblock(BitWriter& bits) {
    bits.Put(3, 0x1);
    bits.Put(1, 1); // horizontal motion_code 0
    bits.Put(1, 1); // vertical motion_code 0
}

// The start codes of a coded picture, up to its first slice: {code, offset of the byte
// after the code}.
template <typename Visit> void EachHeaderStartCode(const uint8_t* data, int size, Visit visit) {
    for (int i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        const uint8_t code = data[i + 3];
        if (code >= FirstSliceStartCode && code <= LastSliceStartCode)
            return;
        visit(code, i + 4);
        i += 3;
    }
}

// Overwrites `bits` bits at bit `at` of data (most significant first).
void PutBitsAt(uint8_t* data, int size, long long at, int bits, uint32_t value) {
    for (int i = 0; i < bits; ++i, ++at) {
        const long long byte = at / 8;
        if (byte >= size)
            return;
        const int shift = 7 - static_cast<int>(at % 8);
        const uint8_t bit = static_cast<uint8_t>(((value >> (bits - 1 - i)) & 1) << shift);
        data[byte] = static_cast<uint8_t>((data[byte] & ~(1 << shift)) | bit);
    }
}

} // namespace

RepeatedPicture::RepeatedPicture(bool mpeg2, int width, int height)
    : mpeg2_(mpeg2), mbWidth_(std::max(1, (width + 15) / 16)), mbHeight_(std::max(1, (height + 15) / 16)) {
    // Every row is a slice of its own: MPEG-2 demands it, and MPEG-1 allows it.
    BitWriter bits(slices_);
    for (int row = 0; row < mbHeight_; ++row) {
        bits.StartCode(static_cast<uint8_t>(FirstSliceStartCode + row));
        bits.Put(5, 8); // quantiser_scale_code: any legal one, nothing is quantised
        bits.Put(1, 0); // extra_bit_slice
        PutAddressIncrement(bits, 1);
        PutCopiedMacroblock(bits);
        // A slice ends with a coded macroblock; the ones between are skipped, which in a
        // P-picture means copied from the reference with a zero motion vector.
        if (mbWidth_ > 1) {
            PutAddressIncrement(bits, mbWidth_ - 1);
            PutCopiedMacroblock(bits);
        }
        bits.Align();
    }
}

MpegPictureType RepeatedPicture::Learn(const uint8_t* data, int size) {
    MpegPictureType type = MpegPictureType::None;
    bool codingSeen = false;
    bool usable = !mpeg2_;
    std::vector<uint8_t> userData;
    EachHeaderStartCode(data, size, [&](uint8_t code, int at) {
        if (code == PictureStartCode && at + 2 <= size) {
            type = static_cast<MpegPictureType>((data[at + 1] >> 3) & 7);
        } else if (code == ExtensionStartCode && type != MpegPictureType::None && at + 5 <= size &&
                   (data[at] >> 4) == PictureCodingExtension) {
            codingSeen = true;
            codingBits_[0] = data[at + 2] & 0x0F;
            codingBits_[1] = data[at + 3];
            codingBits_[2] = data[at + 4];
            const int structure = codingBits_[0] & 3;
            const bool framePrediction = (codingBits_[1] >> 6) & 1;
            const bool compositeDisplay = (codingBits_[2] >> 6) & 1;
            usable = structure == 3 && framePrediction && !compositeDisplay;
        } else if (code == UserDataStartCode && type != MpegPictureType::None) {
            int end = at;
            while (end + 2 < size && !(data[end] == 0 && data[end + 1] == 0 && data[end + 2] == 1))
                ++end;
            userData.insert(userData.end(), data + at - 4, data + end);
        }
    });
    if (type != MpegPictureType::None) {
        ready_ = usable && (codingSeen || !mpeg2_);
        userData_ = std::move(userData);
    }
    return type;
}

const std::vector<uint8_t>& RepeatedPicture::Code(int temporalReference) {
    coded_.clear();
    BitWriter bits(coded_);
    bits.StartCode(PictureStartCode);
    bits.Put(10, static_cast<uint32_t>(temporalReference) & 0x3FF);
    bits.Put(3, static_cast<uint32_t>(MpegPictureType::Predicted));
    bits.Put(16, 0xFFFF); // vbv_delay: variable bit rate
    bits.Put(1, 0);       // full_pel_forward_vector
    // MPEG-2 keeps its f_codes in the extension and 7 here.
    bits.Put(3, mpeg2_ ? 7 : 1);
    bits.Put(1, 0); // extra_bit_picture
    if (mpeg2_) {
        bits.StartCode(ExtensionStartCode);
        bits.Put(4, PictureCodingExtension);
        bits.Put(4, 1);  // forward horizontal f_code
        bits.Put(4, 1);  // forward vertical f_code
        bits.Put(4, 15); // no backward prediction
        bits.Put(4, 15);
        bits.Put(4, codingBits_[0]);
        bits.Put(8, codingBits_[1]);
        bits.Put(8, codingBits_[2]);
    }
    bits.Align();
    coded_.insert(coded_.end(), userData_.begin(), userData_.end());
    coded_.insert(coded_.end(), slices_.begin(), slices_.end());
    return coded_;
}

void RepeatedPicture::Stamp(uint8_t* data, int size, int temporalReference, long long frame, int fps) {
    fps = std::max(1, fps);
    EachHeaderStartCode(data, size, [&](uint8_t code, int at) {
        const long long bit = 8LL * at;
        if (code == GroupStartCode) {
            // drop_frame_flag, hours, minutes, marker, seconds, pictures.
            PutBitsAt(data, size, bit + 1, 5, static_cast<uint32_t>((frame / (fps * 3600LL)) % 24));
            PutBitsAt(data, size, bit + 6, 6, static_cast<uint32_t>((frame / (fps * 60LL)) % 60));
            PutBitsAt(data, size, bit + 13, 6, static_cast<uint32_t>((frame / fps) % 60));
            PutBitsAt(data, size, bit + 19, 6, static_cast<uint32_t>(frame % fps));
        } else if (code == PictureStartCode) {
            PutBitsAt(data, size, bit, 10, static_cast<uint32_t>(temporalReference) & 0x3FF);
        }
    });
}
