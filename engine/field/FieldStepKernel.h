#pragma once

#include "engine/field/FieldStep.h"

// The model step over whole vectors of cells, for any `Lanes`: a vector type of `Lanes::size`
// floats with load, store, broadcast, add, sub, mul, min, max, and two shuffles for the torus's
// wrap, withLastOf (first, last) = { last[size - 1], first[0 .. size - 2] } and
// withFirstOf (last, first) = { last[1 .. size - 1], first[0] }.
//
// Each cell takes the operations of the scalar formula in the same order, lane by lane, so the
// results are the scalar step's to the bit. The wrap costs nothing per cell: a row's first and last
// vectors take their outer neighbours from the row's other end with one shuffle, and the rows
// above and below are chosen once per row.
//
// Included only by the files that instantiate it, each with its own Lanes type, so that code
// built for one instruction set never stands in for another's.
template <typename Lanes>
class FieldStepKernel
{
public:
    using Vector = typename Lanes::Vector;
    static constexpr int lanes = Lanes::size;

    // The first and last vectors of a row must be distinct whole vectors.
    static bool suits (const FieldStepGrids& g) noexcept
    {
        return g.width >= 2 * lanes && g.width % lanes == 0 && g.height > 0;
    }

    // Steps the grids when they suit the vector width; false, with nothing written, otherwise.
    static bool stepIfSuited (const FieldStepGrids& g) noexcept
    {
        if (! suits (g))
            return false;

        step (g);
        return true;
    }

    static void step (const FieldStepGrids& g) noexcept
    {
        const Constants c (g);
        const auto rowStart = [&g] (int row) { return row * g.width; };

        for (int y = 0; y < g.height; ++y)
        {
            const int above = y == 0 ? g.height - 1 : y - 1;
            const int below = y == g.height - 1 ? 0 : y + 1;
            const Rows u { g.u + rowStart (above), g.u + rowStart (y), g.u + rowStart (below) };
            const Rows v { g.v + rowStart (above), g.v + rowStart (y), g.v + rowStart (below) };
            stepRow (u, v, g.width, c, g.nextU + rowStart (y), g.nextV + rowStart (y));
        }
    }

private:
    struct Constants
    {
        explicit Constants (const FieldStepGrids& g)
            : diffusionU (Lanes::broadcast (g.diffusionU)),
              diffusionV (Lanes::broadcast (g.diffusionV)),
              feedRate (Lanes::broadcast (g.feedRate)),
              killPlusFeed (Lanes::broadcast (g.killRate + g.feedRate))
        {
        }

        Vector diagonalWeight = Lanes::broadcast (0.05f);
        Vector sideWeight = Lanes::broadcast (0.2f);
        Vector zero = Lanes::broadcast (0.0f);
        Vector one = Lanes::broadcast (1.0f);
        Vector diffusionU, diffusionV, feedRate, killPlusFeed;
    };

    // The rows above, at and below the cells being updated, in one grid.
    struct Rows
    {
        const float* above;
        const float* centre;
        const float* below;
    };

    // A vector of cells in one row with its left and right neighbours.
    struct Line
    {
        Vector left, centre, right;
    };

    // The 3 × 3 neighbourhoods of a vector of cells in one grid.
    struct Window
    {
        Line above, centre, below;
    };

    static Line interiorLine (const float* row, int x) noexcept
    {
        return { Lanes::load (row + x - 1), Lanes::load (row + x), Lanes::load (row + x + 1) };
    }

    static Line firstLine (const float* row, int width) noexcept
    {
        const Vector centre = Lanes::load (row);
        return { Lanes::withLastOf (centre, Lanes::load (row + width - lanes)), centre, Lanes::load (row + 1) };
    }

    static Line lastLine (const float* row, int width) noexcept
    {
        const int x = width - lanes;
        const Vector centre = Lanes::load (row + x);
        return { Lanes::load (row + x - 1), centre, Lanes::withFirstOf (centre, Lanes::load (row)) };
    }

    template <typename ReadLine>
    static Window window (const Rows& rows, ReadLine readLine) noexcept
    {
        return { readLine (rows.above), readLine (rows.centre), readLine (rows.below) };
    }

    template <typename ReadLine>
    static void stepCells (const Rows& u, const Rows& v, ReadLine readLine, const Constants& c, float* nextU, float* nextV) noexcept
    {
        updateCells (window (u, readLine), window (v, readLine), c, nextU, nextV);
    }

    static void stepRow (const Rows& u, const Rows& v, int width, const Constants& c, float* nextU, float* nextV) noexcept
    {
        stepCells (u, v, [width] (const float* row) { return firstLine (row, width); }, c, nextU, nextV);

        for (int x = lanes; x < width - lanes; x += lanes)
            stepCells (u, v, [x] (const float* row) { return interiorLine (row, x); }, c, nextU + x, nextV + x);

        const int last = width - lanes;
        stepCells (u, v, [width] (const float* row) { return lastLine (row, width); }, c, nextU + last, nextV + last);
    }

    static Vector laplacian (const Window& w, const Constants& c) noexcept
    {
        using L = Lanes;
        const Vector diagonals = L::add (L::add (L::add (w.above.right, w.above.left), w.below.left), w.below.right);
        const Vector sides = L::add (L::add (L::add (w.centre.right, w.centre.left), w.above.centre), w.below.centre);
        return L::sub (L::add (L::mul (c.diagonalWeight, diagonals), L::mul (c.sideWeight, sides)), w.centre.centre);
    }

    // min (a, 1) keeps a only when a < 1, so NaN becomes 1; max (0, m) keeps m unless 0 > m, so
    // -0 stays -0: the scalar clampUnit's results exactly.
    static Vector clampUnit (Vector a, const Constants& c) noexcept
    {
        return Lanes::max (c.zero, Lanes::min (a, c.one));
    }

    static void updateCells (const Window& u, const Window& v, const Constants& c, float* nextU, float* nextV) noexcept
    {
        using L = Lanes;
        const Vector cu = u.centre.centre;
        const Vector cv = v.centre.centre;
        const Vector reaction = L::mul (L::mul (cu, cv), cv);

        const Vector newU = L::add (L::add (L::sub (L::mul (c.diffusionU, laplacian (u, c)), reaction),
                                            L::mul (L::sub (c.one, cu), c.feedRate)),
                                    cu);
        const Vector newV = L::add (L::sub (L::add (L::mul (c.diffusionV, laplacian (v, c)), reaction),
                                            L::mul (c.killPlusFeed, cv)),
                                    cv);

        L::store (nextU, clampUnit (newU, c));
        L::store (nextV, clampUnit (newV, c));
    }
};
