#pragma once
// Pictures of an MPEG-1 or MPEG-2 video stream (I and P pictures only) coded without the
// encoder, and the few fields of the encoder's own pictures that count frames.
//
// A slideshow shows most of its pictures again unchanged. The repeat of the reference
// picture is a P-picture in which every macroblock is taken from the reference as it is:
// each slice codes its first and last macroblock with a zero motion vector and no
// coefficients, and skips the rest. A decoder shows it exactly as the picture before, it
// takes a few bytes per row of macroblocks, and making it costs next to nothing. The
// encoder never sees these pictures, so the stream positions it writes (the temporal
// reference of a picture, the time code of a group of pictures) count its own pictures
// only; Stamp() sets them to the stream's real positions.
#include <cstdint>
#include <vector>

enum class MpegPictureType { None = 0, Intra = 1, Predicted = 2, Bidirectional = 3 };

class RepeatedPicture {
public:
    RepeatedPicture(bool mpeg2, int width, int height);

    // Learns the coding of the stream from one of the encoder's pictures (the picture
    // coding extension of MPEG-2 and any user data that each picture carries) and answers
    // the picture's type. Ready() tells whether the repeat can be coded from what was
    // learnt: an MPEG-2 stream must use frame pictures with frame prediction only.
    MpegPictureType Learn(const uint8_t* data, int size);
    bool Ready() const { return ready_; }

    // The coded repeat of the reference, with this temporal reference.
    const std::vector<uint8_t>& Code(int temporalReference);

    // Sets, in one of the encoder's coded pictures, the temporal reference of the picture
    // and, when it starts a group of pictures, the group's time code (`frame` frames at
    // `fps` frames per second, without dropped frames).
    static void Stamp(uint8_t* data, int size, int temporalReference, long long frame, int fps);

private:
    bool mpeg2_;
    int mbWidth_;
    int mbHeight_;
    bool ready_ = false;
    // The MPEG-2 picture coding extension after its f_codes: intra DC precision, picture
    // structure and the flags.
    uint8_t codingBits_[3] = {};
    std::vector<uint8_t> userData_; // start codes included
    std::vector<uint8_t> slices_;   // all rows, the same in every repeat
    std::vector<uint8_t> coded_;
};
