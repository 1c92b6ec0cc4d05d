/*
 * Compares PieceBlt's fast pass with its reference on thousands of random batches, then checks
 * that bad handles refuse a whole batch. MakeBatch turns an iteration number into a list of pieces
 * and a seed, and Draw rebuilds the same bitmaps from that seed and returns the result with the
 * destination's bytes. Each batch is drawn twice, once per path, and the outcomes must be equal.
 * Everything follows from the iteration number, so a failing batch can be replayed alone.
 */
#include "win16/gdi/piece_blt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/gdi/bitmap_import.h"

namespace {

using gdi_test::FastPaths;

// The order matters: Draw uses the value as an index into its brushes, and MakeBatch picks fills
// as the numbers 1 to 4.
enum class Fill : std::uint8_t { Copy, Solid, Stock, MonoPattern, ColourPattern };

struct Piece {
    int x, y, w, h, sx, sy;
    Fill fill;
};

// Holds a seed in place of pixels, so both draws of a batch can start from identical bitmaps. When
// same_surface is set the pieces read from the destination, and mono_source has no effect on the
// result.
struct Batch {
    bool mono_destination = false;
    bool mono_source = false;
    bool same_surface = false;
    int width = 1, height = 1, source_width = 1, source_height = 1;
    std::vector<Piece> pieces;
    unsigned seed = 0;
};

// Pieces side by side down the destination as the moving columns draw them,
// each copied from rows further up or down with now and then a fill beside
// it, or rectangles anywhere that overlap, hang over the edges and have
// sizes of zero or less. Every few hundred cases the columns cover a
// surface large enough for the pass to bypass the cache.
Batch MakeBatch(unsigned iteration) {
    // Unsigned arithmetic wraps, and the odd multiplier gives each iteration a seed of its own.
    // The order of the draws below is part of the batch: adding or moving one changes what an
    // iteration number replays.
    std::mt19937 random(iteration * 2654435761u + 3);
    // Both ends are included.
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto one_in = [&](int n) { return between(1, n) == 1; };
    Batch batch;
    batch.seed = unsigned(random());
    // True for iterations 499, 999 and so on, six times in a run of 3000.
    const bool large = iteration % 500 == 499;
    batch.mono_destination = !large && one_in(8);
    batch.mono_source = !large && one_in(8);
    batch.same_surface = !large && one_in(8);
    batch.width = large ? 1400 : (one_in(6) ? between(100, 300) : between(1, 64));
    batch.height = large ? 1000 : between(1, 40);
    // A separate source may be up to 8 columns and 4 rows smaller or larger, so copies can run
    // past its edge. A width of 1 less 8 gives -7, which is raised to 1 below.
    batch.source_width = batch.same_surface ? batch.width : batch.width + between(-8, 8);
    batch.source_height = batch.same_surface ? batch.height : batch.height + between(-4, 4);
    batch.source_width = std::max(batch.source_width, 1);
    batch.source_height = std::max(batch.source_height, 1);
    const auto some_fill = [&] { return Fill(between(1, 4)); };
    if (large || one_in(2)) {
        const int unit = std::max(1, large ? between(100, 300) : between(1, 40));
        const int depth = between(0, batch.height);
        bool rising = true;
        for (int x = 0; x < batch.width; x += unit, rising = !rising) {
            // The last column is cut to fit: width 100 in units of 30 gives 30, 30, 30 and 10.
            const int w = std::min(unit, batch.width - x);
            // The rows a column's copy leaves uncovered. With height 40 and depth 30 the shift is
            // 10: a rising column copies rows 10 to 39 to the top and may fill rows 30 to 39, and
            // its neighbour copies rows 0 to 29 down to row 10 and may fill rows 0 to 9.
            const int shift = batch.height - depth;
            batch.pieces.push_back(
                {x, rising ? 0 : shift, w, depth, x, rising ? shift : 0, Fill::Copy});
            if (large || one_in(2))
                batch.pieces.push_back({x, rising ? depth : 0, w, shift, 0, 0, some_fill()});
        }
    } else {
        // Now and then more pieces than one pass takes.
        const int count = one_in(10) ? between(60, 140) : between(0, 12);
        for (int k = 0; k < count; ++k) {
            Piece piece{};
            piece.x = between(-8, batch.width + 2);
            piece.y = between(-4, batch.height + 1);
            piece.w = between(-1, batch.width + 10);
            piece.h = between(-1, batch.height + 4);
            piece.sx = between(-8, batch.source_width + 2);
            piece.sy = between(-4, batch.source_height + 1);
            piece.fill = one_in(3) ? some_fill() : Fill::Copy;
            batch.pieces.push_back(piece);
        }
    }
    return batch;
}

std::string Describe(const Batch& batch) {
    std::string text =
        std::string(batch.mono_destination ? "mono " : "colour ") + std::to_string(batch.width) +
        "x" + std::to_string(batch.height) +
        (batch.same_surface
             ? ", source the same"
             : std::string(batch.mono_source ? ", mono " : ", colour ") +
                   std::to_string(batch.source_width) + "x" + std::to_string(batch.source_height));
    for (const Piece& p : batch.pieces)
        text += "\n  " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                std::to_string(p.w) + "x" + std::to_string(p.h) + " from " + std::to_string(p.sx) +
                "," + std::to_string(p.sy) + " fill " + std::to_string(int(p.fill));
    return text;
}

// A bitmap of random pixels, or of random bits.
HBITMAP RandomBitmap(std::mt19937& random, bool mono, int width, int height) {
    if (mono) {
        // Rows are padded to 16 bits, and the division has to come before the multiplication: a
        // width of 17 gives 32 / 16 * 2, which is 4 bytes.
        std::vector<BYTE> bits(std::size_t((width + 15) / 16 * 2 * height));
        for (BYTE& byte : bits)
            byte = BYTE(random());
        return CreateBitmap(width, height, 1, 1, bits.data());
    }
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    // About a quarter of the pixels get one shared colour, and the mask keeps the top byte of the
    // others zero.
    for (std::uint32_t& pixel : pixels)
        pixel = random() % 4 == 0 ? 0x123456u : std::uint32_t(random()) & 0xFFFFFFu;
    return win16::gdi::CreateBitmapFromPixels(width, height, pixels.data(), std::size_t(width));
}

struct Outcome {
    BOOL result;
    std::vector<BYTE> bytes;
    // Compares the return value and each byte of the destination.
    bool operator==(const Outcome&) const = default;
};

Outcome Draw(const Batch& batch, bool fast) {
    const FastPaths paths(fast);
    // Restarted from the batch's seed on each call. The bitmaps below must be made in the same
    // order on both paths, or the two draws would start from different pixels.
    std::mt19937 random(batch.seed);
    win16::gdi::MemoryDc destination(
        0, RandomBitmap(random, batch.mono_destination, batch.width, batch.height));
    win16::gdi::MemoryDc source(
        0, RandomBitmap(random, batch.mono_source, batch.source_width, batch.source_height));
    SetTextColor(destination.Dc(), RGB(200, 10, 30));
    SetBkColor(destination.Dc(), RGB(5, 60, 250));
    const HBITMAP mono_bits = RandomBitmap(random, true, 8, 8);
    const HBITMAP colour_bits = RandomBitmap(random, false, 8, 8);
    // Indexed by Fill. Slot 0 belongs to Copy and stays null, since a piece without a brush is a
    // copy from the source.
    const HBRUSH brushes[] = {0, CreateSolidBrush(RGB(10, 20, 30)),
                              HBRUSH(GetStockObject(WHITE_BRUSH)), CreatePatternBrush(mono_bits),
                              CreatePatternBrush(colour_bits)};
    std::vector<BLTPIECE> pieces;
    for (const Piece& p : batch.pieces)
        pieces.push_back({p.x, p.y, p.w, p.h, p.sx, p.sy, brushes[int(p.fill)]});
    // With one surface for both, a later piece can read what an earlier one wrote, so the order of
    // the pieces shows in the result.
    const HDC from = batch.same_surface ? destination.Dc() : source.Dc();
    Outcome outcome{PieceBlt(destination.Dc(), from, pieces.data(), int(pieces.size())), {}};
    BITMAP info{};
    GetObject(destination.Bitmap(), sizeof info, &info);
    outcome.bytes.resize(std::size_t(info.bmWidthBytes) * std::size_t(info.bmHeight));
    GetBitmapBits(destination.Bitmap(), LONG(outcome.bytes.size()), outcome.bytes.data());
    // Slot 0 is null and slot 2 is a stock brush, so only the three brushes created here are
    // deleted.
    for (const HBRUSH brush : {brushes[1], brushes[3], brushes[4]})
        DeleteObject(brush);
    DeleteObject(mono_bits);
    DeleteObject(colour_bits);
    return outcome;
}

// Seeded batches, fast against the pieces drawn one by one by the reference;
// MIRTEA_PIECE_CASE=n replays the one batch of iteration n.
TEST(PieceBlt, FastPassDrawsWhatThePiecesDrawOneByOne) {
    gdi_test::ForSeededCases("MIRTEA_PIECE_CASE", 3000, [](unsigned iteration) {
        const Batch batch = MakeBatch(iteration);
        // Any mismatch is reported with the full list of pieces; the value returned lets
        // ForSeededCases stop after five failures.
        const bool same = Draw(batch, true) == Draw(batch, false);
        EXPECT_TRUE(same) << "iteration " << iteration << ": " << Describe(batch);
        return same;
    });
}

// A batch with a handle that names nothing draws nothing at all, not even
// the pieces before the bad one.
TEST(PieceBlt, RefusesWholeBatchesWithHandlesThatNameNothing) {
    const gdi_test::MemoryDc work(gdi_test::Kind::Colour, 4, 4);
    const gdi_test::MemoryDc source(gdi_test::Kind::Colour, 4, 4);
    const HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    const HBRUSH dead = CreateSolidBrush(RGB(1, 2, 3));
    // Deleted before use so that the handle names nothing when its case runs.
    DeleteObject(dead);
    const BLTPIECE fill{0, 0, 2, 2, 0, 0, white};
    const BLTPIECE copy{2, 2, 2, 2, 0, 0, 0};
    struct Case {
        const char* what;
        HDC dst;
        HDC src;
        std::vector<BLTPIECE> pieces;
        int count;
        BOOL result;
    };
    // In the cases with a deleted brush or a missing source, a valid white fill comes first, so a
    // pass that drew before checking the whole batch would change the surface.
    const Case cases[] = {
        {"no destination", 0, source.Dc(), {fill}, 1, FALSE},
        {"a negative count", work.Dc(), source.Dc(), {fill}, -1, FALSE},
        {"no pieces to read", work.Dc(), source.Dc(), {}, 1, FALSE},
        {"a brush deleted", work.Dc(), source.Dc(), {fill, {1, 1, 2, 2, 0, 0, dead}}, 2, FALSE},
        {"a copy without source", work.Dc(), 0, {fill, copy}, 2, FALSE},
        {"fills need no source", work.Dc(), 0, {fill}, 1, TRUE},
        {"nothing to draw", work.Dc(), 0, {}, 0, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
        const RECT all{0, 0, 4, 4};
        // Black before each case, so a white fill is sure to change bytes, even after a case that
        // has already drawn.
        FillRect(work.Dc(), &all, black);
        const auto before = gdi_test::BytesOf(work);
        // An empty list is passed as a null pointer; it is refused with a count of 1 and accepted
        // with a count of 0.
        EXPECT_EQ(PieceBlt(c.dst, c.src, c.pieces.empty() ? nullptr : c.pieces.data(), c.count),
                  c.result);
        // The surface must change exactly when the batch succeeds and has pieces: the empty batch
        // returns TRUE but leaves it black.
        EXPECT_EQ(gdi_test::BytesOf(work) != before, c.result == TRUE && c.count > 0);
    }
}

}  // namespace
