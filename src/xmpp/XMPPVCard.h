#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>

// A player's vCard as far as this client uses it: the avatar photo and the SHA-1 digest of
// the bytes it was read from (or encoded to). Copied by value.
class XMPPVCard {
public:
    // Photos come from other players: only small pictures in the three common formats are
    // decoded, and the limits are checked before any pixel is.
    static constexpr qsizetype maxPhotoBytes = 256 * 1024;
    static constexpr int maxPhotoSide = 1024;

    XMPPVCard() = default;

    QImage photo() const { return m_photo; }
    void setPhoto(const QImage& photo) { m_photo = photo; }
    // Decodes data into the photo. The bytes' signature decides the format and must be PNG,
    // JPEG or GIF (the one named, when format is given). False, with a null photo, for
    // anything else, for data over maxPhotoBytes and for a picture wider or taller than
    // maxPhotoSide.
    bool setPhotoData(const QByteArray& data, const char* format = nullptr);
    QByteArray photoHash() const { return m_photoHash; }
    void setPhotoHash(const QByteArray& hash) { m_photoHash = hash; }

    // "png", "jpeg" or "gif" from the first bytes; null for any other data.
    static QByteArray imageFormat(const QByteArray& data);

private:
    QImage m_photo;
    QByteArray m_photoHash;
};

Q_DECLARE_METATYPE(XMPPVCard)
