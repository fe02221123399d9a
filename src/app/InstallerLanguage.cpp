#include "app/InstallerLanguage.h"

#include "app/AppLog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>

#include <algorithm>
#include <iterator>

namespace {

struct LcidName {
    quint16 lcid;
    const char* name;
};

// Language ids the installer can write, with the ISO 639 language and ISO 3166 country
// names Windows reports for them. Our own table, so the lookup behaves the same everywhere.
constexpr LcidName lcidNames[] = {
    { 0x0401, "ar_SA" },
    { 0x0402, "bg_BG" },
    { 0x0403, "ca_ES" },
    { 0x0404, "zh_TW" },
    { 0x0405, "cs_CZ" },
    { 0x0406, "da_DK" },
    { 0x0407, "de_DE" },
    { 0x0408, "el_GR" },
    { 0x0409, "en_US" },
    { 0x040A, "es_ES" },
    { 0x040B, "fi_FI" },
    { 0x040C, "fr_FR" },
    { 0x040D, "he_IL" },
    { 0x040E, "hu_HU" },
    { 0x040F, "is_IS" },
    { 0x0410, "it_IT" },
    { 0x0411, "ja_JP" },
    { 0x0412, "ko_KR" },
    { 0x0413, "nl_NL" },
    { 0x0414, "nb_NO" },
    { 0x0415, "pl_PL" },
    { 0x0416, "pt_BR" },
    { 0x0418, "ro_RO" },
    { 0x0419, "ru_RU" },
    { 0x041A, "hr_HR" },
    { 0x041B, "sk_SK" },
    { 0x041D, "sv_SE" },
    { 0x041E, "th_TH" },
    { 0x041F, "tr_TR" },
    { 0x0421, "id_ID" },
    { 0x0422, "uk_UA" },
    { 0x0423, "be_BY" },
    { 0x0424, "sl_SI" },
    { 0x0425, "et_EE" },
    { 0x0426, "lv_LV" },
    { 0x0427, "lt_LT" },
    { 0x0429, "fa_IR" },
    { 0x042A, "vi_VN" },
    { 0x0439, "hi_IN" },
    { 0x043E, "ms_MY" },
    { 0x0804, "zh_CN" },
    { 0x0807, "de_CH" },
    { 0x0809, "en_GB" },
    { 0x080A, "es_MX" },
    { 0x080C, "fr_BE" },
    { 0x0810, "it_CH" },
    { 0x0813, "nl_BE" },
    { 0x0814, "nn_NO" },
    { 0x0816, "pt_PT" },
    { 0x081D, "sv_FI" },
    { 0x083E, "ms_BN" },
    { 0x0C04, "zh_HK" },
    { 0x0C07, "de_AT" },
    { 0x0C09, "en_AU" },
    { 0x0C0A, "es_ES" },
    { 0x0C0C, "fr_CA" },
    { 0x1004, "zh_SG" },
    { 0x1009, "en_CA" },
    { 0x100C, "fr_CH" },
    { 0x1404, "zh_MO" },
    { 0x1409, "en_NZ" },
    { 0x1809, "en_IE" },
    { 0x1C09, "en_ZA" },
    { 0x2C0A, "es_AR" },
    { 0x3409, "en_PH" },
    { 0x4009, "en_IN" },
    { 0x4809, "en_SG" },
};

}

QString localeNameFromLcid(quint32 lcid)
{
    const auto languageId = static_cast<quint16>(lcid & 0xFFFF);
    const auto found = std::find_if(std::begin(lcidNames), std::end(lcidNames),
        [languageId](const LcidName& entry) { return entry.lcid == languageId; });
    if (found == std::end(lcidNames)) {
        // An id we cannot convert must not stop the start: the caller treats it as no installer language.
        qCWarning(lcApp) << "Unable to get locale info for LCID" << lcid;
        return {};
    }
    return QString::fromLatin1(found->name);
}

QString installerLanguage()
{
    // The installer writes its choice under our organisation; Linux has no installer, so the
    // store is normally empty there.
    QSettings installerSettings(QCoreApplication::organizationName(), QStringLiteral("Installer"));
    const QString value = installerSettings.value(QStringLiteral("Installer Language")).toString();
    if (value.isEmpty()) {
        qCDebug(lcApp) << "no \"Installer Language\" key found at" << installerSettings.fileName();
        return {};
    }
    qCDebug(lcApp) << "installer LCID setting" << value;
    bool isNumber = false;
    const quint32 lcid = value.toUInt(&isNumber, 10);
    if (!isNumber)
        return {};
    const QString name = localeNameFromLcid(lcid);
    qCDebug(lcApp) << "installer LCID setting converted to locale " << name;
    return name;
}
