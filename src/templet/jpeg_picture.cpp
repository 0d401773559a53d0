#include "templet/jpeg_picture.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// Larger than any page a template needs; a header claiming more is refused before
// any memory is taken for it.
constexpr JDIMENSION MaxSide = 10000;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler calls exit(); ours jumps back into DecodeJpegPicture.
[[noreturn]] void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace messages are not errors: libjpeg goes on after stray bytes between
// markers or data that ends early (the missing rows come out grey), and so do we. Only
// an error (error_exit) refuses the picture.
void OnMessage(j_common_ptr, int) {}

// Everything that lives across the setjmp is held here, outside the function that
// calls setjmp, so a longjmp skips no destructor.
struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool created = false;
    ~Decoder() {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool Decode(Decoder& d, const QByteArray& bytes, QImage& image, QString& why) {
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = OnError;
    d.errors.base.emit_message = OnMessage;
    if (setjmp(d.errors.jump)) {
        why = QString::fromLocal8Bit(d.errors.message);
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    if (d.info.image_width == 0 || d.info.image_height == 0 || d.info.image_width > MaxSide ||
        d.info.image_height > MaxSide) {
        why = QStringLiteral("picture size %1x%2 is out of range")
                  .arg(d.info.image_width)
                  .arg(d.info.image_height);
        return false;
    }
    if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK) {
        why = QStringLiteral("CMYK pictures are not supported");
        return false;
    }
    // Straight into QImage's 0xffRRGGBB layout; grey pictures (masks) are expanded.
    d.info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d.info);
    image = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) {
        why = QStringLiteral("not enough memory for the picture");
        return false;
    }
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(d.info.output_scanline));
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

QImage DecodeJpegPicture(const QByteArray& bytes, QString* error) {
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("the picture is empty");
        return {};
    }
    Decoder decoder;
    QImage image;
    QString why;
    if (!Decode(decoder, bytes, image, why)) {
        if (error)
            *error = QStringLiteral("not a valid JPEG picture (%1)").arg(why);
        return {};
    }
    return image;
}
