/*
 * Carves ARGB32_Premultiplied pictures out of one zeroed allocation. On Linux this is a huge-page
 * mapping when mmap succeeds; otherwise it is a calloc buffer, with the start aligned to 64 bytes.
 * take hands out consecutive slices sized by bytesFor and advances m_used. Each picture wraps its
 * slice without copying and holds a reference on the shared record, as the block does, so the
 * memory is freed by whichever release comes last. copy and rotated convert the source to
 * premultiplied, then write its pixels into a taken picture.
 */
#include "scene/PictureBlock.h"

#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

constexpr qsizetype Alignment = 64;
constexpr int BytesPerPixel = 4;
constexpr qsizetype MinBlockBytes = qsizetype(4) << 20;
#ifdef Q_OS_LINUX
// The mapping is rounded to, and its start aligned on, this size.
constexpr std::size_t HugePage = std::size_t(2) << 20;
#endif

}

struct PictureBlock::Shared {
    // What was allocated, and where the pictures start.
    void* allocation = nullptr;
    std::size_t allocated = 0;
    bool mapped = false;
    uchar* data = nullptr;
    qsizetype capacity = 0;
    // The block itself and each picture taken from it.
    std::atomic<int> references = 1;

    static void release(void* info)
    {
        auto* shared = static_cast<Shared*>(info);
        // fetch_sub returns the count before the decrement, so only the release that takes it from
        // 1 to 0 frees. acq_rel orders writes made on other threads before the free.
        if (shared->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
#ifdef Q_OS_LINUX
        if (shared->mapped)
            munmap(shared->allocation, shared->allocated);
        else
#endif
            std::free(shared->allocation);
        delete shared;
    }
};

PictureBlock::PictureBlock(qsizetype bytes, bool always)
{
    // Below this the allocator's own memory is warm enough, and copying into a block costs more
    // than it saves.
    if (bytes <= 0 || (bytes < MinBlockBytes && !always))
        return;
    auto shared = std::make_unique<Shared>();
    shared->capacity = bytes;
#ifdef Q_OS_LINUX
    // Large blocks in huge pages: a handful of faults instead of thousands. Fresh mappings are
    // zero, so every picture starts transparent.
    {
        // Rounds up to whole huge pages (5 MiB becomes 6 MiB). One extra huge page is mapped so
        // the start can move up to a 2 MiB boundary and still leave length bytes.
        const std::size_t length = (std::size_t(bytes) + HugePage - 1) / HugePage * HugePage;
        void* mapping = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping != MAP_FAILED) {
            // The mask rounds the address up to a multiple of HugePage, which works because
            // HugePage is a power of two.
            const auto start = (reinterpret_cast<quintptr>(mapping) + HugePage - 1) & ~quintptr(HugePage - 1);
            shared->allocation = mapping;
            shared->allocated = length + HugePage;
            shared->mapped = true;
            shared->data = reinterpret_cast<uchar*>(start);
            // Only a hint: its result is not checked, and the mapping works at the normal page
            // size if the kernel does not grant huge pages.
            madvise(shared->data, length, MADV_HUGEPAGE);
        }
    }
#endif
    // Reached off Linux, or when mmap failed.
    if (!shared->data) {
        // Alignment spare bytes leave room to shift the start to a 64-byte boundary. calloc zeroes
        // the memory, so pictures start transparent here too.
        shared->allocation = std::calloc(std::size_t(bytes) + Alignment, 1);
        // On failure m_shared stays null, and every take returns a separate image.
        if (!shared->allocation)
            return;
        const auto start = (reinterpret_cast<quintptr>(shared->allocation) + Alignment - 1) & ~quintptr(Alignment - 1);
        shared->data = reinterpret_cast<uchar*>(start);
    }
    // From here the block holds the record's first reference.
    m_shared = shared.release();
}

PictureBlock::~PictureBlock()
{
    if (m_shared)
        Shared::release(m_shared);
}

qsizetype PictureBlock::bytesFor(QSize pixels)
{
    if (pixels.isEmpty())
        return 0;
    const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * BytesPerPixel;
    // Rounded up to 64 bytes so the next picture stays aligned: 10 x 3 pixels is 120 bytes, padded
    // to 128.
    return (bytes + Alignment - 1) / Alignment * Alignment;
}

uchar* PictureBlock::unused(qsizetype bytes) const
{
    // Written as capacity - m_used so the comparison cannot overflow for a large bytes value.
    if (!m_shared || bytes < 0 || bytes > m_shared->capacity - m_used)
        return nullptr;
    return m_shared->data + m_used;
}

QImage PictureBlock::take(QSize pixels)
{
    if (pixels.isEmpty())
        return {};
    const qsizetype bytes = bytesFor(pixels);
    // A picture that does not fit comes back as its own image and m_used does not move, so a
    // smaller later picture can still fit.
    if (!m_shared || m_used + bytes > m_shared->capacity) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    uchar* data = m_shared->data + m_used;
    m_used += bytes;
    // One reference per picture, dropped through Shared::release when the QImage's data goes.
    // Relaxed ordering suffices because the block's own reference keeps the count above zero here.
    m_shared->references.fetch_add(1, std::memory_order_relaxed);
    // The stride is the exact row width, so the padding from bytesFor sits only after the last
    // row.
    return QImage(data, pixels.width(), pixels.height(), qsizetype(pixels.width()) * BytesPerPixel,
        QImage::Format_ARGB32_Premultiplied, &Shared::release, m_shared);
}

QImage PictureBlock::copy(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage source = premultiplied(image);
    // Without a block, the converted image is returned directly.
    if (!m_shared)
        return source;
    QImage target = take(source.size());
    const qsizetype row = qsizetype(source.width()) * BytesPerPixel;
    // Copies row by row because the source's rows may be padded beyond width * 4.
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y), std::size_t(row));
    target.setDevicePixelRatio(source.devicePixelRatio());
    return target;
}

QImage PictureBlock::rotated(const QImage& image, int degrees)
{
    if (image.isNull())
        return {};
    // Normalises negative angles: -90 gives ((-90 % 360) + 360) % 360 = 270.
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn == 0)
        return copy(image);
    const QImage source = premultiplied(image);
    const int w = source.width();
    const int h = source.height();
    QImage target = take(turn == 180 ? source.size() : source.size().transposed());
    // The stride in pixels is read from the target, since a fallback image has its own.
    const qsizetype stride = target.bytesPerLine() / BytesPerPixel;
    auto* to = reinterpret_cast<quint32*>(target.bits());
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (turn) {
            case 90:
                // A clockwise quarter turn: source (x, y) goes to row x, column h - 1 - y. In a
                // 3-wide, 2-high source, (0, 0) lands at column 1, row 0 of the 2-wide result.
                to[qsizetype(x) * stride + (h - 1 - y)] = from[x];
                break;
            case 180:
                to[qsizetype(h - 1 - y) * stride + (w - 1 - x)] = from[x];
                break;
            default: // 270
                // Source (x, y) goes to row w - 1 - x, column y, so the source's top-right corner
                // becomes the result's top-left.
                to[qsizetype(w - 1 - x) * stride + y] = from[x];
                break;
            }
        }
    }
    target.setDevicePixelRatio(source.devicePixelRatio());
    return target;
}

QImage PictureBlock::premultiplied(const QImage& image)
{
    // An image already in the format is returned as is, sharing its data.
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
