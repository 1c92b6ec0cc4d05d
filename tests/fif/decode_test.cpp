// The decoder against damaged files, and drawing at other sizes.

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

#include "fif/container.h"
#include "fif/fif.h"
#include "fif/plane_syntax.h"
#include "tests/fif/test_pictures.h"

namespace {

using fif_test::FixChecksums;
using fif_test::LumaPsnr;
using fif_test::MakePicture;
using fif_test::Put32;

// Checks what Decode and DecodeInto give back for damaged files, other output sizes, several
// threads and a raised cancel flag. Pixels makes one small colour picture and Sample encodes it;
// both are built once and shared, so a test that edits bytes works on a copy. The damage table
// pairs each edit with the error it must cause. Later tests hold resized output to a box-averaged
// original, and hold threaded output and packed words to what Decode itself returns. LargeSample
// stands in for Sample where the work has to be big enough to split.
constexpr std::uint32_t kWidth = 96;
constexpr std::uint32_t kHeight = 64;

// The static is filled on the first call and lives to the end of the run, so the returned
// reference can be kept. DrawsAtOtherSizes reads the same pixels back as its original.
const std::vector<std::uint8_t>& Pixels() {
    static const auto pixels = MakePicture(kWidth, kHeight, 3);
    return pixels;
}

// Keeps the encoded bytes and drops the result's error field, so a test that depends on them has
// to check the vector itself, as EveryDamageGivesItsError does.
const std::vector<std::uint8_t>& Sample() {
    static const auto bytes = fif::Encode(Pixels(), kWidth, kHeight, 3).bytes;
    return bytes;
}

// One way to spoil a good file: apply edits the bytes in place, and expected is the error that
// both Decode and DecodeInto must then report.
struct Damage {
    const char* name;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    // Their auto parameter takes its type from this signature, so a lambda with a capture would
    // not compile here.
    void (*apply)(std::vector<std::uint8_t>&);
    fif::Error expected;
};

// Entries that call FixChecksums get past the sums, so the altered field or payload itself has to
// be refused. The others end the file early, spoil the magic, or test a checksum. A spoiled magic
// is expected as kBadMagic although the sums are left stale, so the magic has to be judged before
// them.
const Damage kDamages[] = {
    {"empty", [](auto& b) { b.clear(); }, fif::Error::kTruncated},
    {"half magic", [](auto& b) { b.resize(4); }, fif::Error::kTruncated},
    {"header cut", [](auto& b) { b.resize(30); }, fif::Error::kTruncated},
    {"payload cut", [](auto& b) { b.resize(b.size() - 20); }, fif::Error::kTruncated},
    {"checksum cut", [](auto& b) { b.pop_back(); }, fif::Error::kTruncated},
    {"wrong magic", [](auto& b) { b[1] = 'G'; }, fif::Error::kBadMagic},
    {"text mode damage", [](auto& b) { b[4] = 0x0A; }, fif::Error::kBadMagic},
    {"newer version",
     [](auto& b) {
         // Byte 8 holds the version. Without new sums this edit would be indistinguishable from
         // the flipped header byte below.
         b[8] = 2;
         FixChecksums(b);
     },
     fif::Error::kUnsupportedVersion},
    {"header byte flipped", [](auto& b) { b[13] ^= 0x40; }, fif::Error::kHeaderChecksum},
    {"payload byte flipped", [](auto& b) { b[b.size() - 10] ^= 1; }, fif::Error::kPayloadChecksum},
    {"zero width",
     [](auto& b) {
         Put32(b, 12, 0);
         FixChecksums(b);
     },
     fif::Error::kBadHeader},
    {"width above the cap",
     [](auto& b) {
         Put32(b, 12, 70000);
         FixChecksums(b);
     },
     fif::Error::kTooLarge},
    {"pixel count above the cap",
     [](auto& b) {
         // Each side is below the 70000 refused above, so the product has to be what is refused:
         // 65535 x 65535 is 4,294,836,225 pixels, which still just fits 32 bits.
         Put32(b, 12, 65535);
         Put32(b, 16, 65535);
         FixChecksums(b);
     },
     fif::Error::kTooLarge},
    {"unknown colour model",
     [](auto& b) {
         b[9] = 7;
         FixChecksums(b);
     },
     fif::Error::kBadHeader},
    {"block sizes reversed",
     [](auto& b) {
         // Bytes 28 and 29 hold the first plane's two block sizes, and a first value below the
         // second is refused.
         b[28] = 2;
         b[29] = 5;
         FixChecksums(b);
     },
     fif::Error::kBadHeader},
    {"chroma planes of unequal blocks",
     [](auto& b) {
         b[37] = 1;
         FixChecksums(b);
     },
     fif::Error::kBadHeader},
    {"payload length past the end",
     [](auto& b) {
         // The payload length sits eight bytes before the end of the header. The claimed
         // 0x7FFFFFFF bytes run far past the real file, so the length must be held against the
         // file's size before it is used.
         Put32(b, fif::HeaderBytes(3) - 8, 0x7FFFFFFF);
         FixChecksums(b);
     },
     fif::Error::kTruncated},
    {"payload garbled under a good checksum",
     [](auto& b) {
         // Stops four bytes short of the end, where the payload's checksum is kept. The cast keeps
         // the low eight bits of i * 77, which gives the same garbage on every run.
         for (std::size_t i = fif::HeaderBytes(3); i + 4 < b.size(); ++i) {
             b[i] = static_cast<std::uint8_t>(i * 77);
         }
         FixChecksums(b);
     },
     fif::Error::kCorruptPayload},
    {"picture larger than its payload",
     [](auto& b) {
         // Twelve million pixels are within the caps, so the header passes. The payload was
         // written for 96 x 64, and the decoder must notice that it runs out instead of drawing
         // from nothing.
         Put32(b, 12, 4000);
         Put32(b, 16, 3000);
         FixChecksums(b);
     },
     fif::Error::kCorruptPayload},
};

// Runs each table entry through both entry points on a fresh copy. A refusal must also leave rgb
// empty and have a text to show.
TEST(Decode, EveryDamageGivesItsError) {
    // Several edits subtract from the size or index near the end, which an empty sample would turn
    // into out-of-range access.
    ASSERT_FALSE(Sample().empty());
    for (const Damage& d : kDamages) {
        auto bytes = Sample();
        d.apply(bytes);
        const fif::DecodeResult r = fif::Decode(bytes);
        EXPECT_EQ(r.error, d.expected) << d.name;
        EXPECT_TRUE(r.rgb.empty()) << d.name;
        EXPECT_NE(std::string(fif::ErrorText(r.error)), "") << d.name;
        // Room for the whole picture with a matching stride, so the output arguments are sound and
        // the error can only come from the bytes.
        std::vector<std::uint32_t> rows(kWidth * kHeight);
        EXPECT_EQ(fif::DecodeInto(bytes, kWidth, kHeight, rows.data(), kWidth), d.expected)
            << d.name;
    }
}

// A map whose domain leaves the plane can only come from a hand-made
// payload: the encoder never writes one.
TEST(Decode, RefusesADomainOutsideThePlane) {
    // Both block sizes are 3, a base-two logarithm, so the 16 x 16 plane is cut into exactly four
    // 8 x 8 blocks.
    const fif::PlaneParams params{3, 3, 0};
    const fif::PlaneLayout layout = fif::MakeLayout(16, 16, params);
    std::vector<fif::RangeCode> codes;
    // Codes go in row by row, so codes[3] is the block at (8, 8), the one given the bad domain and
    // mended below.
    for (std::uint32_t y = 0; y < 16; y += 8) {
        for (std::uint32_t x = 0; x < 16; x += 8) {
            fif::RangeCode c;
            c.x = x;
            c.y = y;
            c.log = 3;
            c.mean = 100;
            // A scale other than zero makes the block draw from its domain, so the domain's
            // position matters.
            c.scale = 8;
            // The 16-square domain at (4, 0) reaches column 20 of 16.
            c.domain_x = x == 8 && y == 8 ? 4 : 0;
            codes.push_back(c);
        }
    }
    fif::RangeEncoder coder;
    // The writer accepts the stray domain without complaint; the refusal has to come from the
    // reader.
    ASSERT_TRUE(fif::WritePlane(coder, layout, codes));
    const auto payload = coder.Finish();
    fif::Header header;
    header.width = 16;
    header.height = 16;
    header.plane[0] = params;
    const auto bytes = fif::WriteFile(header, payload);
    EXPECT_EQ(fif::Decode(bytes).error, fif::Error::kCorruptPayload);

    // The same file with only that domain moved back must decode, which shows that the domain, and
    // nothing else in this hand-made file, caused the refusal.
    codes[3].domain_x = 0;
    fif::RangeEncoder good;
    ASSERT_TRUE(fif::WritePlane(good, layout, codes));
    EXPECT_EQ(fif::Decode(fif::WriteFile(header, good.Finish())).error, fif::Error::kNone);
}

TEST(Decode, RefusesOutputSizesOutsideTheCaps) {
    EXPECT_EQ(fif::Decode(Sample(), 0, 10).error, fif::Error::kBadOutputSize);
    EXPECT_EQ(fif::Decode(Sample(), 70000, 10).error, fif::Error::kBadOutputSize);
    EXPECT_EQ(fif::Decode(Sample(), 60000, 60000).error, fif::Error::kBadOutputSize);
    // Each is refused before a word is written, so one word of room is enough.
    std::uint32_t word = 0;
    // The stride counts words from the start of one row to the start of the next.
    struct Case {
        std::uint32_t w, h;
        std::size_t stride;
    };
    // 0 x 0 is refused here although Decode takes it to mean the picture's own size, because the
    // caller's buffer has to match a stated size. The last case has a stride one word shorter than
    // its row, so rows would overlap.
    for (const Case c : {Case{0, 10, 1}, Case{0, 0, 1}, Case{70000, 10, 70000},
                         Case{60000, 60000, 60000}, Case{kWidth, kHeight, kWidth - 1}}) {
        EXPECT_EQ(fif::DecodeInto(Sample(), c.w, c.h, &word, c.stride), fif::Error::kBadOutputSize)
            << c.w << "x" << c.h << " stride " << c.stride;
    }
    EXPECT_EQ(fif::DecodeInto(Sample(), 1, 1, nullptr, 1), fif::Error::kBadOutputSize);
    // Still zero after all the refusals, so none of them wrote through the pointer first.
    EXPECT_EQ(word, 0u);
}

TEST(Decode, SniffsTheMagicOnly) {
    EXPECT_TRUE(fif::HasMagic(Sample()));
    // The magic is eight bytes long: a span of just those eight is enough, and seven are not.
    EXPECT_TRUE(fif::HasMagic(std::span(Sample()).first(8)));
    EXPECT_FALSE(fif::HasMagic(std::span(Sample()).first(7)));
    const std::vector<std::uint8_t> bitmap = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(fif::HasMagic(bitmap));
}

// Drawn at another size, the picture must match the original brought to
// that size by averaging or by repeating: close, though not equal.
TEST(Decode, DrawsAtOtherSizes) {
    const auto& pixels = Pixels();
    struct Case {
        std::uint32_t w, h;
        double min_psnr;
    };
    for (const Case c : {Case{2 * kWidth, 2 * kHeight, 27}, Case{kWidth / 2, kHeight / 2, 27},
                         Case{150, 41, 25}}) {
        const fif::DecodeResult r = fif::Decode(Sample(), c.w, c.h);
        ASSERT_EQ(r.error, fif::Error::kNone);
        ASSERT_EQ(r.width, c.w);
        ASSERT_EQ(r.height, c.h);
        // The original resampled by box averaging over its own pixels.
        std::vector<std::uint8_t> expected(std::size_t{c.w} * c.h * 3);
        for (std::uint32_t y = 0; y < c.h; ++y) {
            for (std::uint32_t x = 0; x < c.w; ++x) {
                // Source columns x0 up to but not including x1 fall under output column x. Halving
                // to 48, column 5 takes columns 10 and 11. Enlarging to 150, column 2 gives x0 =
                // 192 / 150 = 1 and an upper bound of 288 / 150 = 1, which the max lifts to 2, so
                // one pixel is repeated and count is never zero.
                const std::uint32_t x0 = x * kWidth / c.w;
                const std::uint32_t x1 = std::max(x0 + 1, (x + 1) * kWidth / c.w);
                const std::uint32_t y0 = y * kHeight / c.h;
                const std::uint32_t y1 = std::max(y0 + 1, (y + 1) * kHeight / c.h);
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (std::uint32_t v = y0; v < y1; ++v) {
                        for (std::uint32_t u = x0; u < x1; ++u) {
                            sum += pixels[(std::size_t{v} * kWidth + u) * 3 + k];
                        }
                    }
                    // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12
                    // / 4 = 3, where plain division would give 2.
                    const int count = static_cast<int>((x1 - x0) * (y1 - y0));
                    expected[(std::size_t{y} * c.w + x) * 3 + k] =
                        static_cast<std::uint8_t>((sum + count / 2) / count);
                }
            }
        }
        EXPECT_GT(LumaPsnr(expected, 3, r.rgb), c.min_psnr) << c.w << "x" << c.h;
    }
}

// Sizes where blocks shrink below a sample or stretch far: the edges of
// the mapping, where an index could leave a raster.
TEST(Decode, DrawsAtExtremeSizes) {
    for (const auto& [w, h] : {std::pair{1u, 1u},
                               {2u, 1u},
                               {1u, 300u},
                               {7u, 3u},
                               {1000u, 5u},
                               {9 * kWidth, 9 * kHeight}}) {
        const fif::DecodeResult r = fif::Decode(Sample(), w, h);
        ASSERT_EQ(r.error, fif::Error::kNone) << w << "x" << h;
        EXPECT_EQ(r.rgb.size(), std::size_t{w} * h * 3);
    }
    // A one-sample picture drawn large is one colour.
    const std::vector<std::uint8_t> dot = {200, 40, 90};
    const auto encoded = fif::Encode(dot, 1, 1, 3);
    ASSERT_EQ(encoded.error, fif::Error::kNone);
    const auto r = fif::Decode(encoded.bytes, 33, 17);
    ASSERT_EQ(r.error, fif::Error::kNone);
    // Compares each byte with the same channel of the first pixel, hence the start at 3 and the i
    // % 3.
    for (std::size_t i = 3; i < r.rgb.size(); ++i) {
        ASSERT_EQ(r.rgb[i], r.rgb[i % 3]) << i;
    }
}

TEST(Decode, GreyDecodesToEqualChannels) {
    const auto grey = MakePicture(40, 30, 1);
    const auto encoded = fif::Encode(grey, 40, 30, 1);
    ASSERT_EQ(encoded.error, fif::Error::kNone);
    // A grey file still decodes to three bytes a pixel, so the loop can step by three and compare
    // the channels.
    const auto r = fif::Decode(encoded.bytes, 80, 60);
    ASSERT_EQ(r.error, fif::Error::kNone);
    for (std::size_t i = 0; i < r.rgb.size(); i += 3) {
        ASSERT_EQ(r.rgb[i], r.rgb[i + 1]);
        ASSERT_EQ(r.rgb[i], r.rgb[i + 2]);
    }
}

}  // namespace

// Large enough that every step is cut into several pieces of work.
const std::vector<std::uint8_t>& LargeSample() {
    // The lambda is called on the spot so that the options can be set before the one encode whose
    // bytes are kept.
    static const auto bytes = [] {
        fif::EncodeOptions options;
        options.quality = 95;
        return fif::Encode(MakePicture(640, 480, 3), 640, 480, 3, options).bytes;
    }();
    return bytes;
}

// One thread draws the luma a band of rows at a time and several draw it
// whole; the softening across block edges, the band edges among them, must
// come out the same both ways.
TEST(Decode, ThreadCountNeverChangesThePixels) {
    // -1 keeps the softening strength the encoder chose; 9 forces one, so that softening is
    // certain to be asked for whatever the encoder picked.
    for (const int deblock : {-1, 9}) {
        auto bytes = LargeSample();
        if (deblock >= 0) {
            // Byte 30 is the first plane's strength, next to its block sizes. The header's sum
            // covers it and has to be made again.
            bytes[30] = static_cast<std::uint8_t>(deblock);
            FixChecksums(bytes);
        }
        for (const auto& [w, h] :
             {std::pair{640u, 480u}, std::pair{1000u, 300u}, std::pair{211u, 157u}}) {
            fif::DecodeOptions one;
            one.threads = 1;
            const fif::DecodeResult reference = fif::Decode(bytes, w, h, one);
            ASSERT_EQ(reference.error, fif::Error::kNone);
            for (const int threads : {2, 3, 8}) {
                fif::DecodeOptions options;
                options.threads = threads;
                const fif::DecodeResult r = fif::Decode(bytes, w, h, options);
                ASSERT_EQ(r.error, fif::Error::kNone);
                EXPECT_EQ(r.rgb, reference.rgb)
                    << w << "x" << h << " on " << threads << " threads, deblock " << deblock;
            }
        }
    }
}

TEST(Decode, StopsWhenTold) {
    // Raised before the call, so the outcome does not depend on timing. The options hold only a
    // pointer, so the flag must outlive each call that uses them.
    std::atomic<bool> cancel{true};
    fif::DecodeOptions options;
    options.cancel = &cancel;
    const fif::DecodeResult stopped = fif::Decode(LargeSample(), 0, 0, options);
    EXPECT_EQ(stopped.error, fif::Error::kCancelled);
    EXPECT_TRUE(stopped.rgb.empty());
    std::vector<std::uint32_t> rows(640 * 480);
    EXPECT_EQ(fif::DecodeInto(LargeSample(), 640, 480, rows.data(), 640, options),
              fif::Error::kCancelled);

    // The options still point at the flag, so lowering it is enough to let the same options decode
    // in full. The size 0 x 0 asks for the picture's own.
    cancel = false;
    const fif::DecodeResult drawn = fif::Decode(LargeSample(), 0, 0, options);
    ASSERT_EQ(drawn.error, fif::Error::kNone);
    EXPECT_EQ(drawn.rgb, fif::Decode(LargeSample()).rgb);
}

// The words must hold Decode's bytes exactly, at every width around the
// sixteen- and eight-pixel steps of the wide loops, on the banded path
// (one thread) and the whole-plane one, and must leave every word outside
// the rows alone: the gap of a stride wider than the row, and past the end.
TEST(DecodeInto, WordsHoldTheBytesOfDecode) {
    const auto grey = fif::Encode(MakePicture(40, 30, 1), 40, 30, 1).bytes;
    ASSERT_FALSE(grey.empty());
    struct Case {
        const std::vector<std::uint8_t>* bytes;
        std::uint32_t w, h;
        // Words between the end of one row and the start of the next.
        std::size_t gap;
    };
    const auto& colour = Sample();
    const auto& large = LargeSample();
    const Case cases[] = {
        {&colour, 1, 1, 0},
        {&colour, 1, 1, 3},
        {&colour, 2, 3, 1},
        {&colour, 7, 5, 0},
        {&colour, 15, 4, 2},
        {&colour, 16, 4, 0},
        {&colour, 17, 9, 5},
        {&colour, 18, 2, 0},
        {&colour, 24, 3, 1},
        {&colour, 31, 6, 0},
        {&colour, 33, 7, 4},
        {&colour, 41, 8, 0},
        {&colour, kWidth, kHeight, 0},
        {&colour, 150, 41, 9},
        {&large, 211, 157, 3},
        {&large, 1000, 300, 0},
        {&grey, 1, 1, 1},
        {&grey, 17, 13, 0},
        {&grey, 81, 61, 2},
    };
    // Its top byte is 0x5A while a drawn word has 0xFF there, so no pixel can be mistaken for an
    // untouched word.
    constexpr std::uint32_t kUntouched = 0x5A5A5A5Au;
    constexpr std::size_t kGuard = 16;
    for (const Case& c : cases) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " gap " << c.gap << " on "
                                            << threads << " threads");
            fif::DecodeOptions options;
            options.threads = threads;
            const fif::DecodeResult bytes = fif::Decode(*c.bytes, c.w, c.h, options);
            ASSERT_EQ(bytes.error, fif::Error::kNone);
            const std::size_t stride = c.w + c.gap;
            // For 17 x 9 with a gap of 5 the stride is 22, which makes 198 words of rows and 16 of
            // guard.
            std::vector<std::uint32_t> words(c.h * stride + kGuard, kUntouched);
            ASSERT_EQ(fif::DecodeInto(*c.bytes, c.w, c.h, words.data(), stride, options),
                      fif::Error::kNone);
            std::size_t wrong = 0;
            std::size_t touched = 0;
            for (std::size_t i = 0; i < words.size(); ++i) {
                const std::size_t y = i / stride;
                const std::size_t x = i % stride;
                // Catches both kinds of outside word: x past the width is a gap, and y past the
                // height is the guard. Counting them, instead of expecting word by word, keeps a
                // broken case to one failure.
                if (y >= c.h || x >= c.w) {
                    touched += words[i] != kUntouched;
                    continue;
                }
                // Decode's rows are packed without a gap, so its index uses the width and not the
                // stride. The expected word is opaque alpha, then red, green and blue down to the
                // lowest byte.
                const std::uint8_t* p = &bytes.rgb[(y * c.w + x) * 3];
                const std::uint32_t want =
                    0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
                wrong += words[i] != want;
            }
            EXPECT_EQ(wrong, 0u);
            EXPECT_EQ(touched, 0u);
        }
    }
}
