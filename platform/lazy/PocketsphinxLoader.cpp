// The speech recogniser's library (pocketsphinx, with the BLAS and LAPACK it
// brings), loaded when speech is first recognised.

#include "platform/lazy/LazyLibrary.h"

#include <pocketsphinx.h>

namespace {
constexpr const char* kPocketsphinx = "libpocketsphinx.so.3";
}

BRX_LAZY arg_t const* ps_args(void) {
    BRX_LAZY_CALL(kPocketsphinx, ps_args, nullptr);
}
BRX_LAZY cmd_ln_t* cmd_ln_parse_r(cmd_ln_t* inout, arg_t const* defn, int32 argc, char* argv[],
                                  int32 strict) {
    BRX_LAZY_CALL(kPocketsphinx, cmd_ln_parse_r, nullptr, inout, defn, argc, argv, strict);
}
BRX_LAZY int cmd_ln_free_r(cmd_ln_t* cmdln) {
    BRX_LAZY_CALL(kPocketsphinx, cmd_ln_free_r, 0, cmdln);
}
BRX_LAZY ps_decoder_t* ps_init(cmd_ln_t* config) {
    BRX_LAZY_CALL(kPocketsphinx, ps_init, nullptr, config);
}
BRX_LAZY int ps_free(ps_decoder_t* ps) {
    BRX_LAZY_CALL(kPocketsphinx, ps_free, 0, ps);
}
BRX_LAZY char const* ps_get_search(ps_decoder_t* ps) {
    BRX_LAZY_CALL(kPocketsphinx, ps_get_search, nullptr, ps);
}
BRX_LAZY int ps_set_search(ps_decoder_t* ps, char const* name) {
    BRX_LAZY_CALL(kPocketsphinx, ps_set_search, -1, ps, name);
}
BRX_LAZY ngram_model_t* ps_get_lm(ps_decoder_t* ps, char const* name) {
    BRX_LAZY_CALL(kPocketsphinx, ps_get_lm, nullptr, ps, name);
}
BRX_LAZY int ps_set_lm(ps_decoder_t* ps, char const* name, ngram_model_t* lm) {
    BRX_LAZY_CALL(kPocketsphinx, ps_set_lm, -1, ps, name, lm);
}
BRX_LAZY int ps_start_stream(ps_decoder_t* ps) {
    BRX_LAZY_CALL(kPocketsphinx, ps_start_stream, -1, ps);
}
BRX_LAZY int ps_start_utt(ps_decoder_t* ps) {
    BRX_LAZY_CALL(kPocketsphinx, ps_start_utt, -1, ps);
}
BRX_LAZY int ps_process_raw(ps_decoder_t* ps, int16 const* data, size_t n_samples, int no_search,
                            int full_utt) {
    BRX_LAZY_CALL(kPocketsphinx, ps_process_raw, -1, ps, data, n_samples, no_search, full_utt);
}
BRX_LAZY int ps_end_utt(ps_decoder_t* ps) {
    BRX_LAZY_CALL(kPocketsphinx, ps_end_utt, -1, ps);
}
BRX_LAZY char const* ps_get_hyp(ps_decoder_t* ps, int32* out_best_score) {
    BRX_LAZY_CALL(kPocketsphinx, ps_get_hyp, nullptr, ps, out_best_score);
}
BRX_LAZY ps_seg_t* ps_seg_iter(ps_decoder_t* ps) {
    BRX_LAZY_CALL(kPocketsphinx, ps_seg_iter, nullptr, ps);
}
BRX_LAZY ps_seg_t* ps_seg_next(ps_seg_t* seg) {
    BRX_LAZY_CALL(kPocketsphinx, ps_seg_next, nullptr, seg);
}
BRX_LAZY char const* ps_seg_word(ps_seg_t* seg) {
    BRX_LAZY_CALL(kPocketsphinx, ps_seg_word, nullptr, seg);
}
BRX_LAZY void ps_seg_frames(ps_seg_t* seg, int* out_sf, int* out_ef) {
    BRX_LAZY_CALL(kPocketsphinx, ps_seg_frames, void(), seg, out_sf, out_ef);
}
