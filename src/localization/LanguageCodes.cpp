/*
 * Supplies the fixed list of language codes against which the localization helper checks what it
 * is given. Each search there runs from front to back without regard to case, and a code that
 * matches no entry counts as unknown. The entries decide three things for the helper: which codes
 * have a default culture, which codes can be cut down to their general language, and which endings
 * of a URL count as a language suffix. Nothing is computed or changed at run time, so calls need
 * no order.
 */
#include "localization/LanguageCodes.h"

namespace Zemra::Zarar::Helpers {

// The array is static and its entries view string literals, so the returned span and every view
// taken from it stay valid for the whole run. Parts are joined by underscores: "de-DE" finds
// nothing, while "DE_de" finds "de_DE". No entry holds a hyphen, which lets a URL be split at its
// last one. A region can stand without its bare language, as "dz_BT" does without "dz", so an
// entry's general form need not be an entry too. A new entry also turns that ending of a URL,
// after a hyphen, into a suffix that is cut off.
std::span<const std::string_view> GetLanguageCodes() {
    // clang-format off
    static constexpr std::string_view Codes[] = {
        "af", "af_ZA", "am", "am_ET", "ar", "ar_AE", "ar_BH", "ar_DZ", "ar_EG", "ar_IQ", "ar_JO", "ar_KW", "ar_LB",
        "ar_LY", "ar_MA", "ar_OM", "ar_QA", "ar_SA", "ar_SY", "ar_TN", "ar_YE", "arn", "arn_CL", "as", "as_IN", "az",
        "az_Cyrl", "az_Cyrl_AZ", "az_Latn", "az_Latn_AZ", "ba", "ba_RU", "be", "be_BY", "bg", "bg_BG", "bin", "bin_NG",
        "bn", "bn_BD", "bn_IN", "bo", "bo_CN", "br", "br_FR", "bs", "bs_Cyrl", "bs_Cyrl_BA", "bs_Latn", "bs_Latn_BA",
        "ca", "ca_ES", "ca_ES_valencia", "chr", "chr_Cher", "chr_Cher_US", "co", "co_FR", "cs", "cs_CZ", "cy", "cy_GB",
        "da", "da_DK", "de", "de_AT", "de_CH", "de_DE", "de_LI", "de_LU", "dsb", "dsb_DE", "dv", "dv_MV", "dz_BT",
        "el", "el_GR", "en", "en_029", "en_AU", "en_BZ", "en_CA", "en_GB", "en_HK", "en_ID", "en_IE", "en_IN", "en_JM",
        "en_MY", "en_NZ", "en_PH", "en_SG", "en_TT", "en_US", "en_ZA", "en_ZW", "es", "es_419", "es_AR", "es_BO",
        "es_CL", "es_CO", "es_CR", "es_CU", "es_DO", "es_EC", "es_ES", "es_GT", "es_HN", "es_MX", "es_NI", "es_PA",
        "es_PE", "es_PR", "es_PY", "es_SV", "es_US", "es_UY", "es_VE", "et", "et_EE", "eu", "eu_ES", "fa", "fa_IR",
        "ff", "ff_Latn", "ff_Latn_SN", "ff_NG", "fi", "fi_FI", "fil", "fil_PH", "fo", "fo_FO", "fr", "fr_029", "fr_BE",
        "fr_CA", "fr_CD", "fr_CH", "fr_CI", "fr_CM", "fr_FR", "fr_HT", "fr_LU", "fr_MA", "fr_MC", "fr_ML", "fr_RE",
        "fr_SN", "fy", "fy_NL", "ga", "ga_IE", "gd", "gd_GB", "gl", "gl_ES", "gn", "gn_PY", "gsw", "gsw_FR", "gu",
        "gu_IN", "ha", "ha_Latn", "ha_Latn_NG", "haw", "haw_US", "he", "he_IL", "hi", "hi_IN", "hr", "hr_BA", "hr_HR",
        "hsb", "hsb_DE", "hu", "hu_HU", "hy", "hy_AM", "ibb", "ibb_NG", "id", "id_ID", "ig", "ig_NG", "ii", "ii_CN",
        "is", "is_IS", "it", "it_CH", "it_IT", "iu", "iu_Cans", "iu_Cans_CA", "iu_Latn", "iu_Latn_CA", "ja", "ja_JP",
        "ka", "ka_GE", "kk", "kk_KZ", "kl", "kl_GL", "km", "km_KH", "kn", "kn_IN", "ko", "ko_KR", "kok", "kok_IN",
        "kr", "kr_NG", "ks", "ks_Arab", "ks_Deva_IN", "ku", "ku_Arab", "ku_Arab_IQ", "ky", "ky_KG", "la", "la_001",
        "lb", "lb_LU", "lo", "lo_LA", "lt", "lt_LT", "lv", "lv_LV", "mi", "mi_NZ", "mk", "mk_MK", "ml", "ml_IN", "mn",
        "mn_Cyrl", "mn_MN", "mn_Mong", "mn_Mong_CN", "mn_Mong_MN", "mni", "mni_IN", "moh", "moh_CA", "mr", "mr_IN",
        "ms", "ms_BN", "ms_MY", "mt", "mt_MT", "my", "my_MM", "nb", "nb_NO", "ne", "ne_IN", "ne_NP", "nl", "nl_BE",
        "nl_NL", "nn", "nn_NO", "no", "nso", "nso_ZA", "oc", "oc_FR", "om", "om_ET", "or", "or_IN", "pa", "pa_Arab",
        "pa_Arab_PK", "pa_IN", "pap", "pap_029", "pl", "pl_PL", "prs", "prs_AF", "ps", "ps_AF", "pt", "pt_BR", "pt_PT",
        "quc", "quc_Latn", "quc_Latn_GT", "quz", "quz_BO", "quz_EC", "quz_PE", "rm", "rm_CH", "ro", "ro_MD", "ro_RO",
        "ru", "ru_MD", "ru_RU", "rw", "rw_RW", "sa", "sa_IN", "sah", "sah_RU", "sd", "sd_Arab", "sd_Arab_PK",
        "sd_Deva_IN", "se", "se_FI", "se_NO", "se_SE", "si", "si_LK", "sk", "sk_SK", "sl", "sl_SI", "sma", "sma_NO",
        "sma_SE", "smj", "smj_NO", "smj_SE", "smn", "smn_FI", "sms", "sms_FI", "so", "so_SO", "sq", "sq_AL", "sr",
        "sr_Cyrl", "sr_Cyrl_BA", "sr_Cyrl_ME", "sr_Cyrl_RS", "sr_Latn", "sr_Latn_BA", "sr_Latn_ME", "sr_Latn_RS", "st",
        "st_ZA", "sv", "sv_FI", "sv_SE", "sw", "sw_KE", "syr", "syr_SY", "ta", "ta_IN", "ta_LK", "te", "te_IN", "tg",
        "tg_Cyrl", "tg_Cyrl_TJ", "th", "th_TH", "ti", "ti_ER", "ti_ET", "tk", "tk_TM", "tn", "tn_BW", "tn_ZA", "tr",
        "tr_TR", "ts", "ts_ZA", "tt", "tt_RU", "tzm", "tzm_Arab_MA", "tzm_Latn", "tzm_Latn_DZ", "tzm_Tfng",
        "tzm_Tfng_MA", "ug", "ug_CN", "uk", "uk_UA", "ur", "ur_IN", "ur_PK", "uz", "uz_Cyrl", "uz_Cyrl_UZ", "uz_Latn",
        "uz_Latn_UZ", "ve", "ve_ZA", "vi", "vi_VN", "wo", "wo_SN", "xh", "xh_ZA", "yi", "yi_001", "yo", "yo_NG", "zh",
        "zh_CN", "zh_HK", "zh_Hans", "zh_Hant", "zh_MO", "zh_SG", "zh_TW", "zu", "zu_ZA"
    };
    // clang-format on
    return Codes;
}

} // namespace Zemra::Zarar::Helpers
