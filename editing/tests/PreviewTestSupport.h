#pragma once
// A printer with a fixed number of pages whose body is a black block over the whole area
// inside the margins; it records which pages it painted and at what resolution.

#include "editing/print/ecCustomPrinter.h"
#include "platform/Canvas.h"

#include <vector>

class BlockPrinter : public TecCustomPrinter {
public:
    int pages = 3;
    std::vector<int> painted;
    int paintedPixelsPerInch = 0;

    int PageCount() override
    {
        UpdatePages();
        return pages;
    }

protected:
    void CalcPages() override {}
    void PrintPageBody(TCanvas& Canvas, int PageNo, const TPrintRect& BodyRect, const TPrintRect&) override
    {
        painted.push_back(PageNo);
        paintedPixelsPerInch = Canvas.PixelsPerInch();
        Canvas.FillRect(BodyRect.ToQRect(), Qt::black);
    }
};
