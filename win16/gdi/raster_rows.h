#pragma once

// Row kernels of the fast paths: whole rows of colour words or monochrome
// bits at a time. Callers clip first; every range given lies inside its row.

#include <cstddef>
#include <cstdint>

namespace win16::gdi {

// The raster operations the fast transfers cover, as functions of the source
// S and destination D.
enum class RowOp : std::uint8_t { Copy, And, Or, Xor, NotCopy };

// dst[i] = op(src[i], dst[i]) for n colour pixels. Only Copy may overlap.
// whole_bytes: the size of the whole transfer the row belongs to, or of the
// surface it lands on where that is larger, which tells whether its stores
// should bypass the cache; 0 for the row alone. The rows of a transfer may
// leave their stores unfenced: its caller ends it with FinishRows.
void CombineColourRow(RowOp op, std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                      std::size_t whole_bytes = 0);
// Orders the stores of the rows before it that bypassed the cache before any
// store after it, as other threads see them.
void FinishRows();

// The same with the source pixels taken from n bits starting at bit first
// of a monochrome row, 0 becoming zero and 1 becoming one.
void ExpandMonoRow(RowOp op, std::uint32_t* dst, const std::uint8_t* bits, long long first,
                   std::size_t n, std::uint32_t zero, std::uint32_t one);

// n bits of a monochrome row of dst_bytes bytes from bit dx on become
// op(source, destination), the source read from bit sx on of a row of
// src_bytes bytes. The two may be the same row: backward must then be true
// when dx > sx.
void CombineMonoRow(RowOp op, std::uint8_t* dst, long long dst_bytes, long long dx,
                    const std::uint8_t* src, long long src_bytes, long long sx, long long n,
                    bool backward);

// n bits from bit 0 on: 1 where the colour pixel equals background, else 0.
// Bits past n in the last byte are left 0.
void ReduceColourRow(std::uint8_t* bits, const std::uint32_t* src, std::size_t n,
                     std::uint32_t background);

// n colour pixels of one value, or of an 8-pixel pattern in which the first
// pixel written is pattern[phase].
void FillColourRow(std::uint32_t* dst, std::size_t n, std::uint32_t value,
                   std::size_t whole_bytes = 0);
// n colour pixels copied from src, which does not overlap dst, or of one
// value, every store bypassing the cache, those of the partial lines at the
// ends included: a line that two pieces of a row share is then never read in
// to be written. The caller ends the transfer with FinishRows.
void StreamColourRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t n);
void StreamFillRow(std::uint32_t* dst, std::size_t n, std::uint32_t value);
void FillColourPatternRow(std::uint32_t* dst, std::size_t n, const std::uint32_t pattern[8],
                          unsigned phase);

// Bits [x0, x1) of a monochrome row take the bits of pattern in the
// positions they have within their byte.
void FillMonoRow(std::uint8_t* row, long long x0, long long x1, std::uint8_t pattern);

}  // namespace win16::gdi
