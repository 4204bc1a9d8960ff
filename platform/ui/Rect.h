#pragma once

// A rectangle in pixels: left and top inside, right and bottom just outside.
class CRect {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    // Moves each edge inward by its own amount.
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    bool operator==(const CRect&) const = default;

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
