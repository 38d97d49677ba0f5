/*
 * Writes a date in a locale's short format by table lookup, without asking the system's locale
 * functions. A locale name is cut to its language and territory and searched for in a sorted
 * table, first whole, then as the language alone, with the C row as the last resort. The row found
 * gives two indices, one for a date pattern and one for a zero digit, and the pattern is then read
 * run by run, each run of a field letter becoming a number or a month name. The three tables
 * belong together: moving an entry in one of the indexed tables changes what the rows mean.
 */
#include "short_date.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The name is held in the row, not pointed to: a table of pointers is relocated, page by
// page, every time the program starts.
struct LocaleDate {
  // Eight bytes hold the longest names in the table, such as "jbo_001", with seven characters and
  // the terminating null. The null must fit, because the lookup builds a string_view from this
  // array and measures it up to the null.
  char name[8];  // as QLocale::name() gives it, or a language alone
  // The index is used without a range check, so it must lie between 0 and 36, the last entry of
  // kPatterns. Adjacent string literals join into one entry there, so count the commas and not the
  // source lines: index 8 is "dd.MM.yy" and index 12 is "M/d/yy".
  int pattern;   // in kPatterns
  // Also used unchecked. Index 0 is the plain ASCII zero, which is what the C row and the fallback
  // write with.
  int zero;      // in kZeroDigits
};

// Generated once with Qt 6.4 from every locale of QLocale::matchingLocales() and each of
// their languages alone: for a name N, QLocale(N).dateFormat(QLocale::ShortFormat) and
// QLocale(N).zeroDigit(), in UTF-8. The locales are sorted by name.
constexpr std::string_view kPatterns[] = {
    "d MMM yyyy",
    "yyyy-MM-dd",
    "d/M/yyyy",
    "yy/MM/dd",
    "dd/MM/yyyy",
    "d\xe2\x80\x8f"
    "/M\xe2\x80\x8f"
    "/yyyy",
    "d-M-yyyy",
    "d/M/yy",
    "dd.MM.yy",
    "d.MM.yy",
    "d.MM.yy '\xd0\xb3"
    "'.",
    "d. M. yyyy.",
    "M/d/yy",
    "dd/MM/yy",
    "dd.MM.yyyy",
    "d.M.yy",
    "d-M-yy",
    "d/MM/yy",
    "yyyy/MM/dd",
    "yy-MM-dd",
    "dd-MM-yy",
    "MM/dd/yy",
    "yy/M/d",
    "yyyy/M/d",
    "d.M.yyyy",
    "dd. MM. yyyy.",
    "d. M. yy.",
    "yyyy. MM. dd.",
    "dd-MM-yyyy",
    "dd/MM yyyy",
    "yy. M. d.",
    "d. M. yyyy",
    "yyyy.MM.dd",
    "d/MM/yyyy",
    "d.MM.yyyy",
    "d. MM. yy",
    "d.M.yy.",
};
// Rows refer to these by position, so a new digit goes at the end. Only the zero is stored;
// AppendNumber counts up from it to get the other nine digits, and reads its first byte without a
// check, so an entry must not be empty.
constexpr std::string_view kZeroDigits[] = {
    "\x30",     "\xd9\xa0",     "\xe0\xa7\xa6", "\xf0\x91\x84\xb6", "\xe0\xbc\xa0",
    "\xdb\xb0", "\xe0\xa5\xa6", "\xe1\x81\x80", "\xe1\xb1\x90",
};
// The order is by byte value, as string_view compares, and the binary search depends on it: a row
// out of place can make itself or its neighbours impossible to find. Capitals come before
// lower-case letters, so "C" is first, and the underscore comes before lower-case letters too, so
// "ar_YE" stands before "arn". A language alone comes before its own territories. As an example,
// {"de_DE", 8, 0} means the pattern "dd.MM.yy" written with ASCII digits.
constexpr LocaleDate kLocales[] = {
    {"C", 0, 0},      {"aa", 1, 0},      {"aa_ET", 1, 0},   {"ab", 1, 0},      {"ab_GE", 1, 0},   {"af", 1, 0},
    {"af_NA", 1, 0},  {"af_ZA", 1, 0},   {"agq", 2, 0},     {"agq_CM", 2, 0},  {"ak", 3, 0},      {"ak_GH", 3, 0},
    {"am", 4, 0},     {"am_ET", 4, 0},   {"an", 1, 0},      {"an_ES", 1, 0},   {"ar", 5, 1},      {"ar_001", 5, 1},
    {"ar_AE", 5, 0},  {"ar_BH", 5, 1},   {"ar_DJ", 5, 1},   {"ar_DZ", 5, 0},   {"ar_EG", 5, 1},   {"ar_EH", 5, 0},
    {"ar_ER", 5, 1},  {"ar_IL", 5, 1},   {"ar_IQ", 5, 1},   {"ar_JO", 5, 1},   {"ar_KM", 5, 1},   {"ar_KW", 5, 1},
    {"ar_LB", 5, 1},  {"ar_LY", 5, 0},   {"ar_MA", 5, 0},   {"ar_MR", 5, 1},   {"ar_OM", 5, 1},   {"ar_PS", 5, 1},
    {"ar_QA", 5, 1},  {"ar_SA", 5, 1},   {"ar_SD", 5, 1},   {"ar_SO", 5, 1},   {"ar_SS", 5, 1},   {"ar_SY", 5, 1},
    {"ar_TD", 5, 1},  {"ar_TN", 5, 0},   {"ar_YE", 5, 1},   {"arn", 1, 0},     {"arn_CL", 1, 0},  {"as", 6, 2},
    {"as_IN", 6, 2},  {"asa", 4, 0},     {"asa_TZ", 4, 0},  {"ast", 7, 0},     {"ast_ES", 7, 0},  {"az", 8, 0},
    {"az_AZ", 8, 0},  {"az_IR", 1, 0},   {"ba", 1, 0},      {"ba_RU", 1, 0},   {"bas", 2, 0},     {"bas_CM", 2, 0},
    {"be", 9, 0},     {"be_BY", 9, 0},   {"bem", 4, 0},     {"bem_ZM", 4, 0},  {"bez", 4, 0},     {"bez_TZ", 4, 0},
    {"bg", 10, 0},    {"bg_BG", 10, 0},  {"bgn", 1, 0},     {"bgn_PK", 1, 0},  {"blt", 1, 0},     {"blt_VN", 1, 0},
    {"bm", 2, 0},     {"bm_ML", 2, 0},   {"bn", 7, 2},      {"bn_BD", 7, 2},   {"bn_IN", 7, 2},   {"bo", 1, 0},
    {"bo_CN", 1, 0},  {"bo_IN", 1, 0},   {"br", 4, 0},      {"br_FR", 4, 0},   {"brx", 1, 0},     {"brx_IN", 1, 0},
    {"bs", 11, 0},    {"bs_BA", 11, 0},  {"bss", 1, 0},     {"bss_CM", 1, 0},  {"byn", 1, 0},     {"byn_ER", 1, 0},
    {"ca", 7, 0},     {"ca_AD", 7, 0},   {"ca_ES", 7, 0},   {"ca_FR", 7, 0},   {"ca_IT", 7, 0},   {"cch", 1, 0},
    {"cch_NG", 1, 0}, {"ccp", 7, 3},     {"ccp_BD", 7, 3},  {"ccp_IN", 7, 3},  {"ce", 1, 0},      {"ce_RU", 1, 0},
    {"ceb", 12, 0},   {"ceb_PH", 12, 0}, {"cgg", 4, 0},     {"cgg_UG", 4, 0},  {"chr", 12, 0},    {"chr_US", 12, 0},
    {"cic", 1, 0},    {"cic_US", 1, 0},  {"ckb", 1, 1},     {"ckb_IQ", 1, 1},  {"ckb_IR", 1, 1},  {"co", 1, 0},
    {"co_FR", 1, 0},  {"cs", 8, 0},      {"cs_CZ", 8, 0},   {"cu", 1, 0},      {"cu_RU", 1, 0},   {"cv", 1, 0},
    {"cv_RU", 1, 0},  {"cy", 13, 0},     {"cy_GB", 13, 0},  {"da", 14, 0},     {"da_DK", 14, 0},  {"da_GL", 14, 0},
    {"dav", 4, 0},    {"dav_KE", 4, 0},  {"de", 8, 0},      {"de_AT", 8, 0},   {"de_BE", 8, 0},   {"de_CH", 8, 0},
    {"de_DE", 8, 0},  {"de_IT", 8, 0},   {"de_LI", 8, 0},   {"de_LU", 8, 0},   {"dje", 2, 0},     {"dje_NE", 2, 0},
    {"doi", 7, 0},    {"doi_IN", 7, 0},  {"dsb", 15, 0},    {"dsb_DE", 15, 0}, {"dua", 2, 0},     {"dua_CM", 2, 0},
    {"dv", 1, 0},     {"dv_MV", 1, 0},   {"dyo", 2, 0},     {"dyo_SN", 2, 0},  {"dz", 1, 4},      {"dz_BT", 1, 4},
    {"ebu", 4, 0},    {"ebu_KE", 4, 0},  {"ee", 12, 0},     {"ee_GH", 12, 0},  {"ee_TG", 12, 0},  {"el", 7, 0},
    {"el_CY", 7, 0},  {"el_GR", 7, 0},   {"en", 12, 0},     {"en_001", 4, 0},  {"en_150", 4, 0},  {"en_AE", 4, 0},
    {"en_AG", 4, 0},  {"en_AI", 4, 0},   {"en_AS", 12, 0},  {"en_AT", 4, 0},   {"en_AU", 7, 0},   {"en_BB", 4, 0},
    {"en_BE", 13, 0}, {"en_BI", 12, 0},  {"en_BM", 4, 0},   {"en_BS", 4, 0},   {"en_BW", 13, 0},  {"en_BZ", 13, 0},
    {"en_CA", 1, 0},  {"en_CC", 4, 0},   {"en_CH", 4, 0},   {"en_CK", 4, 0},   {"en_CM", 4, 0},   {"en_CX", 4, 0},
    {"en_CY", 4, 0},  {"en_DE", 4, 0},   {"en_DG", 4, 0},   {"en_DK", 4, 0},   {"en_DM", 4, 0},   {"en_ER", 4, 0},
    {"en_FI", 4, 0},  {"en_FJ", 4, 0},   {"en_FK", 4, 0},   {"en_FM", 4, 0},   {"en_GB", 4, 0},   {"en_GD", 4, 0},
    {"en_GG", 4, 0},  {"en_GH", 4, 0},   {"en_GI", 4, 0},   {"en_GM", 4, 0},   {"en_GU", 12, 0},  {"en_GY", 4, 0},
    {"en_HK", 2, 0},  {"en_IE", 4, 0},   {"en_IL", 4, 0},   {"en_IM", 4, 0},   {"en_IN", 13, 0},  {"en_IO", 4, 0},
    {"en_JE", 4, 0},  {"en_JM", 7, 0},   {"en_KE", 4, 0},   {"en_KI", 4, 0},   {"en_KN", 4, 0},   {"en_KY", 4, 0},
    {"en_LC", 4, 0},  {"en_LR", 4, 0},   {"en_LS", 4, 0},   {"en_MG", 4, 0},   {"en_MH", 12, 0},  {"en_MO", 4, 0},
    {"en_MP", 12, 0}, {"en_MS", 4, 0},   {"en_MT", 4, 0},   {"en_MU", 4, 0},   {"en_MV", 16, 0},  {"en_MW", 4, 0},
    {"en_MY", 4, 0},  {"en_NA", 4, 0},   {"en_NF", 4, 0},   {"en_NG", 4, 0},   {"en_NL", 4, 0},   {"en_NR", 4, 0},
    {"en_NU", 4, 0},  {"en_NZ", 17, 0},  {"en_PG", 4, 0},   {"en_PH", 12, 0},  {"en_PK", 4, 0},   {"en_PN", 4, 0},
    {"en_PR", 12, 0}, {"en_PW", 4, 0},   {"en_RW", 4, 0},   {"en_SB", 4, 0},   {"en_SC", 4, 0},   {"en_SD", 4, 0},
    {"en_SE", 1, 0},  {"en_SG", 7, 0},   {"en_SH", 4, 0},   {"en_SI", 4, 0},   {"en_SL", 4, 0},   {"en_SS", 4, 0},
    {"en_SX", 4, 0},  {"en_SZ", 4, 0},   {"en_TC", 4, 0},   {"en_TK", 4, 0},   {"en_TO", 4, 0},   {"en_TT", 4, 0},
    {"en_TV", 4, 0},  {"en_TZ", 4, 0},   {"en_UG", 4, 0},   {"en_UM", 12, 0},  {"en_US", 12, 0},  {"en_VC", 4, 0},
    {"en_VG", 4, 0},  {"en_VI", 12, 0},  {"en_VU", 4, 0},   {"en_WS", 4, 0},   {"en_ZA", 18, 0},  {"en_ZM", 4, 0},
    {"en_ZW", 2, 0},  {"eo", 19, 0},     {"eo_001", 19, 0}, {"es", 7, 0},      {"es_419", 7, 0},  {"es_AR", 7, 0},
    {"es_BO", 7, 0},  {"es_BR", 7, 0},   {"es_BZ", 7, 0},   {"es_CL", 20, 0},  {"es_CO", 17, 0},  {"es_CR", 7, 0},
    {"es_CU", 7, 0},  {"es_DO", 7, 0},   {"es_EA", 7, 0},   {"es_EC", 7, 0},   {"es_ES", 7, 0},   {"es_GQ", 7, 0},
    {"es_GT", 17, 0}, {"es_HN", 7, 0},   {"es_IC", 7, 0},   {"es_MX", 13, 0},  {"es_NI", 7, 0},   {"es_PA", 21, 0},
    {"es_PE", 17, 0}, {"es_PH", 7, 0},   {"es_PR", 21, 0},  {"es_PY", 7, 0},   {"es_SV", 7, 0},   {"es_US", 2, 0},
    {"es_UY", 7, 0},  {"es_VE", 7, 0},   {"et", 8, 0},      {"et_EE", 8, 0},   {"eu", 22, 0},     {"eu_ES", 22, 0},
    {"ewo", 2, 0},    {"ewo_CM", 2, 0},  {"fa", 23, 5},     {"fa_AF", 23, 5},  {"fa_IR", 23, 5},  {"ff", 2, 0},
    {"ff_BF", 2, 0},  {"ff_CM", 2, 0},   {"ff_GH", 2, 0},   {"ff_GM", 2, 0},   {"ff_GN", 2, 0},   {"ff_GW", 2, 0},
    {"ff_LR", 2, 0},  {"ff_MR", 2, 0},   {"ff_NE", 2, 0},   {"ff_NG", 2, 0},   {"ff_SL", 2, 0},   {"ff_SN", 2, 0},
    {"fi", 24, 0},    {"fi_FI", 24, 0},  {"fil", 12, 0},    {"fil_PH", 12, 0}, {"fo", 8, 0},      {"fo_DK", 8, 0},
    {"fo_FO", 8, 0},  {"fr", 4, 0},      {"fr_BE", 17, 0},  {"fr_BF", 4, 0},   {"fr_BI", 4, 0},   {"fr_BJ", 4, 0},
    {"fr_BL", 4, 0},  {"fr_CA", 1, 0},   {"fr_CD", 4, 0},   {"fr_CF", 4, 0},   {"fr_CG", 4, 0},   {"fr_CH", 8, 0},
    {"fr_CI", 4, 0},  {"fr_CM", 4, 0},   {"fr_DJ", 4, 0},   {"fr_DZ", 4, 0},   {"fr_FR", 4, 0},   {"fr_GA", 4, 0},
    {"fr_GF", 4, 0},  {"fr_GN", 4, 0},   {"fr_GP", 4, 0},   {"fr_GQ", 4, 0},   {"fr_HT", 4, 0},   {"fr_KM", 4, 0},
    {"fr_LU", 4, 0},  {"fr_MA", 4, 0},   {"fr_MC", 4, 0},   {"fr_MF", 4, 0},   {"fr_MG", 4, 0},   {"fr_ML", 4, 0},
    {"fr_MQ", 4, 0},  {"fr_MR", 4, 0},   {"fr_MU", 4, 0},   {"fr_NC", 4, 0},   {"fr_NE", 4, 0},   {"fr_PF", 4, 0},
    {"fr_PM", 4, 0},  {"fr_RE", 4, 0},   {"fr_RW", 4, 0},   {"fr_SC", 4, 0},   {"fr_SN", 4, 0},   {"fr_SY", 4, 0},
    {"fr_TD", 4, 0},  {"fr_TG", 4, 0},   {"fr_TN", 4, 0},   {"fr_VU", 4, 0},   {"fr_WF", 4, 0},   {"fr_YT", 4, 0},
    {"fur", 13, 0},   {"fur_IT", 13, 0}, {"fy", 20, 0},     {"fy_NL", 20, 0},  {"ga", 4, 0},      {"ga_GB", 4, 0},
    {"ga_IE", 4, 0},  {"gaa", 1, 0},     {"gaa_GH", 1, 0},  {"gd", 4, 0},      {"gd_GB", 4, 0},   {"gez", 1, 0},
    {"gez_ET", 1, 0}, {"gl", 13, 0},     {"gl_ES", 13, 0},  {"gn", 1, 0},      {"gn_PY", 1, 0},   {"gsw", 8, 0},
    {"gsw_CH", 8, 0}, {"gsw_FR", 8, 0},  {"gsw_LI", 8, 0},  {"gu", 7, 0},      {"gu_IN", 7, 0},   {"guz", 4, 0},
    {"guz_KE", 4, 0}, {"gv", 13, 0},     {"gv_IM", 13, 0},  {"ha", 7, 0},      {"ha_GH", 7, 0},   {"ha_NE", 7, 0},
    {"ha_NG", 7, 0},  {"haw", 7, 0},     {"haw_US", 7, 0},  {"he", 24, 0},     {"he_IL", 24, 0},  {"hi", 7, 0},
    {"hi_IN", 7, 0},  {"hr", 25, 0},     {"hr_BA", 26, 0},  {"hr_HR", 25, 0},  {"hsb", 15, 0},    {"hsb_DE", 15, 0},
    {"hu", 27, 0},    {"hu_HU", 27, 0},  {"hy", 8, 0},      {"hy_AM", 8, 0},   {"ia", 28, 0},     {"ia_001", 28, 0},
    {"id", 13, 0},    {"id_ID", 13, 0},  {"ig", 7, 0},      {"ig_NG", 7, 0},   {"ii", 1, 0},      {"ii_CN", 1, 0},
    {"io", 1, 0},     {"io_001", 1, 0},  {"is", 24, 0},     {"is_IS", 24, 0},  {"it", 13, 0},     {"it_CH", 8, 0},
    {"it_IT", 13, 0}, {"it_SM", 13, 0},  {"it_VA", 13, 0},  {"iu", 1, 0},      {"iu_CA", 1, 0},   {"ja", 18, 0},
    {"ja_JP", 18, 0}, {"jbo", 1, 0},     {"jbo_001", 1, 0}, {"jgo", 1, 0},     {"jgo_CM", 1, 0},  {"jmc", 4, 0},
    {"jmc_TZ", 4, 0}, {"jv", 28, 0},     {"jv_ID", 28, 0},  {"ka", 8, 0},      {"ka_GE", 8, 0},   {"kab", 2, 0},
    {"kab_DZ", 2, 0}, {"kaj", 1, 0},     {"kaj_NG", 1, 0},  {"kam", 4, 0},     {"kam_KE", 4, 0},  {"kcg", 1, 0},
    {"kcg_NG", 1, 0}, {"kde", 4, 0},     {"kde_TZ", 4, 0},  {"kea", 4, 0},     {"kea_CV", 4, 0},  {"ken", 1, 0},
    {"ken_CM", 1, 0}, {"kgp", 4, 0},     {"kgp_BR", 4, 0},  {"khq", 2, 0},     {"khq_ML", 2, 0},  {"ki", 4, 0},
    {"ki_KE", 4, 0},  {"kk", 8, 0},      {"kk_KZ", 8, 0},   {"kkj", 29, 0},    {"kkj_CM", 29, 0}, {"kl", 1, 0},
    {"kl_GL", 1, 0},  {"kln", 4, 0},     {"kln_KE", 4, 0},  {"km", 7, 0},      {"km_KH", 7, 0},   {"kn", 7, 0},
    {"kn_IN", 7, 0},  {"ko", 30, 0},     {"ko_KP", 30, 0},  {"ko_KR", 30, 0},  {"kok", 16, 0},    {"kok_IN", 16, 0},
    {"kpe", 1, 0},    {"kpe_LR", 1, 0},  {"ks", 12, 5},     {"ks_IN", 12, 5},  {"ksb", 4, 0},     {"ksb_TZ", 4, 0},
    {"ksf", 2, 0},    {"ksf_CM", 2, 0},  {"ksh", 31, 0},    {"ksh_DE", 31, 0}, {"ku", 1, 0},      {"ku_TR", 1, 0},
    {"kw", 4, 0},     {"kw_GB", 4, 0},   {"ky", 7, 0},      {"ky_KG", 7, 0},   {"la", 1, 0},      {"la_VA", 1, 0},
    {"lag", 4, 0},    {"lag_TZ", 4, 0},  {"lb", 8, 0},      {"lb_LU", 8, 0},   {"lg", 4, 0},      {"lg_UG", 4, 0},
    {"lkt", 12, 0},   {"lkt_US", 12, 0}, {"ln", 2, 0},      {"ln_AO", 2, 0},   {"ln_CD", 2, 0},   {"ln_CF", 2, 0},
    {"ln_CG", 2, 0},  {"lo", 2, 0},      {"lo_LA", 2, 0},   {"lrc", 1, 5},     {"lrc_IQ", 1, 5},  {"lrc_IR", 1, 5},
    {"lt", 1, 0},     {"lt_LT", 1, 0},   {"lu", 2, 0},      {"lu_CD", 2, 0},   {"luo", 4, 0},     {"luo_KE", 4, 0},
    {"luy", 4, 0},    {"luy_KE", 4, 0},  {"lv", 8, 0},      {"lv_LV", 8, 0},   {"mai", 7, 0},     {"mai_IN", 7, 0},
    {"mas", 4, 0},    {"mas_KE", 4, 0},  {"mas_TZ", 4, 0},  {"mer", 4, 0},     {"mer_KE", 4, 0},  {"mfe", 2, 0},
    {"mfe_MU", 2, 0}, {"mg", 1, 0},      {"mg_MG", 1, 0},   {"mgh", 4, 0},     {"mgh_MZ", 4, 0},  {"mgo", 1, 0},
    {"mgo_CM", 1, 0}, {"mi", 28, 0},     {"mi_NZ", 28, 0},  {"mk", 15, 0},     {"mk_MK", 15, 0},  {"ml", 7, 0},
    {"ml_IN", 7, 0},  {"mn", 32, 0},     {"mn_CN", 1, 0},   {"mn_MN", 32, 0},  {"mni", 7, 2},     {"mni_IN", 7, 2},
    {"moh", 1, 0},    {"moh_CA", 1, 0},  {"mr", 7, 6},      {"mr_IN", 7, 6},   {"ms", 17, 0},     {"ms_BN", 17, 0},
    {"ms_ID", 13, 0}, {"ms_MY", 17, 0},  {"ms_SG", 17, 0},  {"mt", 4, 0},      {"mt_MT", 4, 0},   {"mua", 2, 0},
    {"mua_CM", 2, 0}, {"mus", 1, 0},     {"mus_US", 1, 0},  {"my", 20, 7},     {"my_MM", 20, 7},  {"myv", 1, 0},
    {"myv_RU", 1, 0}, {"mzn", 1, 5},     {"mzn_IR", 1, 5},  {"naq", 4, 0},     {"naq_NA", 4, 0},  {"nb", 14, 0},
    {"nb_NO", 14, 0}, {"nb_SJ", 14, 0},  {"nd", 4, 0},      {"nd_ZW", 4, 0},   {"nds", 9, 0},     {"nds_DE", 9, 0},
    {"nds_NL", 9, 0}, {"ne", 22, 6},     {"ne_IN", 22, 6},  {"ne_NP", 22, 6},  {"nl", 28, 0},     {"nl_AW", 28, 0},
    {"nl_BE", 33, 0}, {"nl_BQ", 28, 0},  {"nl_CW", 28, 0},  {"nl_NL", 28, 0},  {"nl_SR", 28, 0},  {"nl_SX", 28, 0},
    {"nmg", 2, 0},    {"nmg_CM", 2, 0},  {"nn", 14, 0},     {"nn_NO", 14, 0},  {"nnh", 13, 0},    {"nnh_CM", 13, 0},
    {"nqo", 1, 0},    {"nqo_GN", 1, 0},  {"nr", 1, 0},      {"nr_ZA", 1, 0},   {"nso", 1, 0},     {"nso_ZA", 1, 0},
    {"nus", 33, 0},   {"nus_SS", 33, 0}, {"nv", 1, 0},      {"nv_US", 1, 0},   {"ny", 1, 0},      {"ny_MW", 1, 0},
    {"nyn", 4, 0},    {"nyn_UG", 4, 0},  {"oc", 1, 0},      {"oc_FR", 1, 0},   {"om", 13, 0},     {"om_ET", 13, 0},
    {"om_KE", 13, 0}, {"or", 12, 0},     {"or_IN", 12, 0},  {"os", 8, 0},      {"os_GE", 8, 0},   {"os_RU", 8, 0},
    {"osa", 1, 0},    {"osa_US", 1, 0},  {"pa", 7, 0},      {"pa_IN", 7, 0},   {"pa_PK", 4, 5},   {"pcm", 4, 0},
    {"pcm_NG", 4, 0}, {"pl", 34, 0},     {"pl_PL", 34, 0},  {"prg", 1, 0},     {"prg_001", 1, 0}, {"ps", 23, 5},
    {"ps_AF", 23, 5}, {"ps_PK", 23, 5},  {"pt", 4, 0},      {"pt_AO", 13, 0},  {"pt_BR", 4, 0},   {"pt_CH", 13, 0},
    {"pt_CV", 13, 0}, {"pt_GQ", 13, 0},  {"pt_GW", 13, 0},  {"pt_LU", 13, 0},  {"pt_MO", 13, 0},  {"pt_MZ", 13, 0},
    {"pt_PT", 13, 0}, {"pt_ST", 13, 0},  {"pt_TL", 13, 0},  {"qu", 4, 0},      {"qu_BO", 4, 0},   {"qu_EC", 4, 0},
    {"qu_PE", 4, 0},  {"quc", 1, 0},     {"quc_GT", 1, 0},  {"rm", 20, 0},     {"rm_CH", 20, 0},  {"rn", 2, 0},
    {"rn_BI", 2, 0},  {"ro", 14, 0},     {"ro_MD", 14, 0},  {"ro_RO", 14, 0},  {"rof", 4, 0},     {"rof_TZ", 4, 0},
    {"ru", 14, 0},    {"ru_BY", 14, 0},  {"ru_KG", 14, 0},  {"ru_KZ", 14, 0},  {"ru_MD", 14, 0},  {"ru_RU", 14, 0},
    {"ru_UA", 14, 0}, {"rw", 1, 0},      {"rw_RW", 1, 0},   {"rwk", 4, 0},     {"rwk_TZ", 4, 0},  {"sa", 7, 6},
    {"sa_IN", 7, 6},  {"sah", 22, 0},    {"sah_RU", 22, 0}, {"saq", 4, 0},     {"saq_KE", 4, 0},  {"sat", 7, 8},
    {"sat_IN", 7, 8}, {"sbp", 4, 0},     {"sbp_TZ", 4, 0},  {"sc", 4, 0},      {"sc_IT", 4, 0},   {"scn", 1, 0},
    {"scn_IT", 1, 0}, {"sd", 1, 1},      {"sd_IN", 12, 0},  {"sd_PK", 1, 1},   {"sdh", 1, 0},     {"sdh_IR", 1, 0},
    {"se", 1, 0},     {"se_FI", 14, 0},  {"se_NO", 1, 0},   {"se_SE", 1, 0},   {"seh", 2, 0},     {"seh_MZ", 2, 0},
    {"ses", 2, 0},    {"ses_ML", 2, 0},  {"sg", 2, 0},      {"sg_CF", 2, 0},   {"shi", 2, 0},     {"shi_MA", 2, 0},
    {"si", 1, 0},     {"si_LK", 1, 0},   {"sid", 1, 0},     {"sid_ET", 1, 0},  {"sk", 31, 0},     {"sk_SK", 31, 0},
    {"sl", 35, 0},    {"sl_SI", 35, 0},  {"sma", 1, 0},     {"sma_SE", 1, 0},  {"smj", 1, 0},     {"smj_SE", 1, 0},
    {"smn", 24, 0},   {"smn_FI", 24, 0}, {"sms", 1, 0},     {"sms_FI", 1, 0},  {"sn", 1, 0},      {"sn_ZW", 1, 0},
    {"so", 13, 0},    {"so_DJ", 13, 0},  {"so_ET", 13, 0},  {"so_KE", 13, 0},  {"so_SO", 13, 0},  {"sq", 15, 0},
    {"sq_AL", 15, 0}, {"sq_MK", 15, 0},  {"sq_XK", 15, 0},  {"sr", 36, 0},     {"sr_BA", 36, 0},  {"sr_ME", 36, 0},
    {"sr_RS", 36, 0}, {"sr_XK", 36, 0},  {"ss", 1, 0},      {"ss_ZA", 1, 0},   {"ssy", 1, 0},     {"ssy_ER", 1, 0},
    {"st", 1, 0},     {"st_ZA", 1, 0},   {"su", 7, 0},      {"su_ID", 7, 0},   {"sv", 1, 0},      {"sv_AX", 1, 0},
    {"sv_FI", 1, 0},  {"sv_SE", 1, 0},   {"sw", 4, 0},      {"sw_CD", 4, 0},   {"sw_KE", 4, 0},   {"sw_TZ", 4, 0},
    {"sw_UG", 4, 0},  {"syr", 1, 0},     {"syr_IQ", 1, 0},  {"szl", 1, 0},     {"szl_PL", 1, 0},  {"ta", 7, 0},
    {"ta_IN", 7, 0},  {"ta_LK", 7, 0},   {"ta_MY", 7, 0},   {"ta_SG", 7, 0},   {"te", 20, 0},     {"te_IN", 20, 0},
    {"teo", 4, 0},    {"teo_KE", 4, 0},  {"teo_UG", 4, 0},  {"tg", 13, 0},     {"tg_TJ", 13, 0},  {"th", 7, 0},
    {"th_TH", 7, 0},  {"ti", 13, 0},     {"ti_ER", 13, 0},  {"ti_ET", 13, 0},  {"tig", 1, 0},     {"tig_ER", 1, 0},
    {"tk", 14, 0},    {"tk_TM", 14, 0},  {"tn", 1, 0},      {"tn_ZA", 1, 0},   {"to", 7, 0},      {"to_TO", 7, 0},
    {"tpi", 1, 0},    {"tpi_PG", 1, 0},  {"tr", 34, 0},     {"tr_CY", 34, 0},  {"tr_TR", 34, 0},  {"trv", 1, 0},
    {"trv_TW", 1, 0}, {"ts", 1, 0},      {"ts_ZA", 1, 0},   {"tt", 14, 0},     {"tt_RU", 14, 0},  {"twq", 2, 0},
    {"twq_NE", 2, 0}, {"tzm", 4, 0},     {"tzm_MA", 4, 0},  {"ug", 1, 0},      {"ug_CN", 1, 0},   {"uk", 8, 0},
    {"uk_UA", 8, 0},  {"ur", 7, 0},      {"ur_IN", 7, 5},   {"ur_PK", 7, 0},   {"uz", 13, 0},     {"uz_AF", 23, 5},
    {"uz_UZ", 13, 0}, {"vai", 4, 0},     {"vai_LR", 4, 0},  {"ve", 1, 0},      {"ve_ZA", 1, 0},   {"vi", 4, 0},
    {"vi_VN", 4, 0},  {"vo", 1, 0},      {"vo_001", 1, 0},  {"vun", 4, 0},     {"vun_TZ", 4, 0},  {"wa", 1, 0},
    {"wa_BE", 1, 0},  {"wae", 1, 0},     {"wae_CH", 1, 0},  {"wal", 1, 0},     {"wal_ET", 1, 0},  {"wbp", 1, 0},
    {"wbp_AU", 1, 0}, {"wo", 28, 0},     {"wo_SN", 28, 0},  {"xh", 1, 0},      {"xh_ZA", 1, 0},   {"xog", 4, 0},
    {"xog_UG", 4, 0}, {"yav", 2, 0},     {"yav_CM", 2, 0},  {"yi", 13, 0},     {"yi_001", 13, 0}, {"yo", 2, 0},
    {"yo_BJ", 2, 0},  {"yo_NG", 2, 0},   {"yrl", 4, 0},     {"yrl_BR", 4, 0},  {"yrl_CO", 4, 0},  {"yrl_VE", 4, 0},
    {"yue", 23, 0},   {"yue_CN", 23, 0}, {"yue_HK", 23, 0}, {"zgh", 2, 0},     {"zgh_MA", 2, 0},  {"zh", 23, 0},
    {"zh_CN", 23, 0}, {"zh_HK", 2, 0},   {"zh_MO", 2, 0},   {"zh_SG", 13, 0},  {"zh_TW", 23, 0},  {"zu", 12, 0},
    {"zu_ZA", 12, 0},
};

// The months as the C locale abbreviates them (its pattern "d MMM yyyy").
constexpr std::string_view kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Binary search for an exact, case-sensitive name; null when there is no such row. The result
// points into the constant table, so it stays valid for the whole run of the program.
const LocaleDate* FindLocale(std::string_view name) {
  // lower_bound gives the first row that is not less than Name, which may be the end or merely the
  // next name in order. Searching for "de_XX" stops at "dje", for instance, hence the test for
  // equality before the row is returned.
  const auto* found =
      std::lower_bound(std::begin(kLocales), std::end(kLocales), name,
                       [](const LocaleDate& row, std::string_view n) { return std::string_view(row.name) < n; });
  return found != std::end(kLocales) && std::string_view(found->name) == name ? found : nullptr;
}

// Tries the name from the most to the least specific: "de_DE.UTF-8" finds "de_DE", "de_XX" has no
// row and falls back to "de", and a language without a row gets C. There is always a row to
// return, and the reference is to the constant table, not to the local copy of the name.
const LocaleDate& LocaleOf(std::string_view locale) {
  // "de_DE.UTF-8@euro": the codeset and the modifier do not change the format.
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  // The view cannot be written through, so the name is copied before its hyphens are changed. With
  // underscores in their place, "de-DE" finds the same row as "de_DE".
  std::string name(locale);
  std::replace(name.begin(), name.end(), '-', '_');
  // Dereferenced without a test, so the table must keep its "C" row, and keep it where the search
  // can find it. Each call looks it up, even one that finds a better row.
  const LocaleDate& c_locale = *FindLocale("C");
  // An empty name arises from an empty argument or from one that starts with the codeset or the
  // modifier, such as ".UTF-8". "C.UTF-8" needs no case of its own: it has been cut to "C", which
  // has a row.
  if (name.empty() || name == "POSIX") return c_locale;
  if (const LocaleDate* row = FindLocale(name)) return *row;
  // Cuts at the first underscore, so a name with a script, such as "zh_Hans_CN", also comes down
  // to its language, "zh". A name without an underscore is searched for whole a second time,
  // misses again and goes on to C.
  if (const LocaleDate* row = FindLocale(std::string_view(name).substr(0, name.find('_')))) return *row;
  return c_locale;
}

// Value in decimal, at least Width digits, in the digits that begin with Zero (UTF-8).
void AppendNumber(std::string& text, int value, int width, std::string_view zero) {
  // The digits are collected here lowest first and read backwards when they are written out.
  // Sixteen places are enough for the ten digits of a 32-bit int and for the widths ShortDate asks
  // for, at most 4; a width above 16 would overrun the array.
  char ascii[16];
  int length = 0;
  // The magnitude is taken in unsigned arithmetic because negating the lowest int would overflow.
  // The test on length lets the loop run once for the value 0, which would otherwise give no digit
  // at all.
  for (unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value); v > 0 || length == 0;
       v /= 10)
    ascii[length++] = static_cast<char>('0' + v % 10);
  while (length < width) ascii[length++] = '0';
  // The sign is not counted in the width: -5 with a width of 2 gives "-05". It is the ASCII minus
  // whatever the digits are.
  if (value < 0) text += '-';
  // The zero's code point, decoded once; the other digits follow it.
  char32_t base = 0;
  // Through unsigned char, since a plain char may be signed and a byte of 0x80 or more would then
  // compare as negative below.
  const auto lead = static_cast<unsigned char>(zero[0]);
  // The number of bytes that follow the lead byte in UTF-8, told by the lead byte's range: none
  // for ASCII, otherwise one, two or three. The table's entries are taken to be well formed;
  // nothing here checks them.
  const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  // Keeps the payload bits of the lead byte: the mask is 0x1F with one byte to follow, 0x0F with
  // two and 0x07 with three. An ASCII lead is the code point itself.
  base = extra == 0 ? lead : lead & (0x3F >> extra);
  // Each following byte adds its low six bits, the most significant first.
  for (int k = 1; k <= extra; ++k) base = (base << 6) | (static_cast<unsigned char>(zero[k]) & 0x3F);
  // From the last digit collected to the first, which puts the most significant digit in front.
  for (int k = length - 1; k >= 0; --k) {
    // Works because Unicode places the ten decimal digits of a script side by side, in order from
    // zero. A 7 is thus the code point of the zero plus 7.
    const char32_t c = base + static_cast<char32_t>(ascii[k] - '0');
    // Back to UTF-8 in the shortest form for the code point: one byte below 0x80, two below 0x800,
    // three below 0x10000 and four from there on. The length is chosen for each digit from its own
    // code point, not copied from the zero.
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      // The lead byte takes the bits above the low six, marked with 0xC0 for a sequence of two
      // bytes; the longer forms below do the same with 0xE0 and 0xF0. Every byte after the lead
      // carries six bits under the mark 0x80.
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace

// A variable that is set but empty counts as not set: with LC_ALL empty, LC_TIME unset and LANG
// "de_DE.UTF-8", the answer is "de_DE.UTF-8". The value is returned as it stands, codeset and
// modifier included, because LocaleOf removes them. It is copied into the string at once, so a
// later change of the environment does not touch it.
std::string DateLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "C";
}

// Walks through the pattern, taking each run of equal characters as one field or separator. For
// "de_DE" and 3 September 2020 the pattern "dd.MM.yy" gives "03", ".", "09", "." and "20". The
// date is not validated: the day and a numeric month are written as given, while a month name and
// a two-digit year are brought into range.
std::string ShortDate(std::string_view locale, int year, int month, int day) {
  const LocaleDate& row = LocaleOf(locale);
  const std::string_view pattern = kPatterns[row.pattern];
  const std::string_view zero = kZeroDigits[row.zero];
  std::string text;
  // No step in the loop header: each branch moves i past what it has used, and a new branch must
  // do so too or the loop will not end.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // The length of the run decides the form of a field, as "d" and "dd" differ only in padding.
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (c == '\'') {
      // Quoted text; "''" is a quote mark.
      if (run >= 2) {
        // Each pair of quote marks gives one. With an odd run only the pairs are consumed, and the
        // mark left over is met in the next round as the start of quoted text: three marks write
        // one and then open a quotation.
        text.append(run / 2, '\'');
        i += run / 2 * 2;
        continue;
      }
      // Quoted text is copied without looking for fields, so letters such as d, M and y in it stay
      // letters. Without a closing mark the quotation runs to the end of the pattern.
      const std::size_t end = pattern.find('\'', i + 1);
      text += pattern.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      // Past the closing mark, so that it is not taken for the opening of another quotation.
      i = end == std::string_view::npos ? pattern.size() : end + 1;
      continue;
    }
    // A single letter writes 3 as "3", a longer run pads it to "03". Numbers too long for the
    // width are never cut.
    if (c == 'd') {
      AppendNumber(text, day, run >= 2 ? 2 : 1, zero);
    } else if (c == 'M' && run >= 3) {
      // The double remainder keeps the index between 0 and 11 for a month out of range, where a
      // negative month would otherwise index before the array: 13 gives "Jan" and 0 gives "Dec".
      // The English names suffice because the only pattern with "MMM" is the first one, the C
      // locale's.
      text += kMonthsShort[((month - 1) % 12 + 12) % 12];
    } else if (c == 'M') {
      AppendNumber(text, month, run >= 2 ? 2 : 1, zero);
    } else if (c == 'y' && run >= 4) {
      // Four digits are a minimum: the year 476 becomes "0476", and 12020 keeps all five.
      AppendNumber(text, year, 4, zero);
    } else if (c == 'y') {
      // The last two digits, padded, so 2005 gives "05". A remainder is negative for a negative
      // year in C++; adding 100 and reducing again brings it into 0 to 99, so -1 gives "99".
      AppendNumber(text, ((year % 100) + 100) % 100, 2, zero);
    } else {
      // Separators are copied byte for byte. This also carries multi-byte UTF-8 characters through
      // unharmed, since their bytes are all 0x80 or above and cannot be mistaken for a field
      // letter or a quote mark.
      text.append(pattern.substr(i, run));
    }
    i += run;
  }
  return text;
}
