#pragma once

#include "draw/Canvas.h"
#include "plots/ContourFile.h"

#include <array>
#include <string>

namespace zovek {

// a / b for the contour plot's arithmetic: a zero divisor is a run-time failure instead of an
// infinite or undefined coordinate (0 / 0 overflows, anything else divides by zero), and so is
// a quotient beyond the range of a 32-bit float.
double checkedDivide(double a, double b);
// A value stored as a 32-bit float; RunFault 6 when it does not fit.
float toSingle(double v);
// A whole number stored as a 16-bit integer, halves to even; RunFault 6 when it does not fit.
int toInteger16(double v);

// The contour view's drawing machinery: world points mapped through a window given in percent
// of the drawing surface, and lines, rectangles, polylines, texts and axes drawn through it.
struct ContourMap
{
    explicit ContourMap(Canvas &canvas) : c(canvas) {}
    // Back to the state of a new window: every field 0 except the drawing offsets.
    void reset();

    Canvas &c;
    float X0 = 800, Y0 = 450;
    int XS1 = 0, XS2 = 0, YS1 = 0, YS2 = 0;
    float Jc1 = 0, Jc2 = 0, Jr1 = 0, Jr2 = 0;
    float xxMin = 0, xxMax = 0, yyMin = 0, yyMax = 0;
    int xMinPix = 0, xMaxPix = 0, yMinPix = 0, ymaxPix = 0;
    float DIX = 0, DIY = 0, DXGRID = 0, DYGRID = 0;

    void QScreen(double outerWidth, double outerHeight);
    void QPlotSetup(float jc1, float jc2, float jr1, float jr2, float xmin, float xmax, float ymin, float ymax);
    void QRtoI(float x, float y, float &dx, float &dy) const;
    void QLine(float xs, float ys, float xe, float ye);
    void QGTxt(const std::string &ch, int icolor, int jcol, int Jrow);
    void PaintPLG(const float *x, const float *y, int n, int colour);
    void PaintRCT(float left, float right, float bottom, float top, int colour);
    // Ticks and labels at the grid's columns and rows, from the frame values.
    void QXaxis(int NXGRID);
    void QYaxis(int NYGRID);
};

// Grid positions in drawing twips, indexed from 1 like the grid.
using GridPositions = std::array<float, ContourCase::kGrid + 1>;

// The contour plot's window over the case's grid: the percent window, the drawing positions of
// the grid's columns and rows, the frame values and the spacings.
void setupContourWindow(ContourMap &m, const ContourCase &g, GridPositions &IX, GridPositions &IY);

// The smallest of group[nst..ng]; group[nst] when the range is empty.
float FindMin(const float *group, int nst, int ng);

// Clips a left-to-right polyline (1-based arrays) to the current world window for the sketch;
// the result holds at most 200 points. Returns their number.
int FindNear(const ContourMap &m, const float *x, const float *y, int n, float *xn, float *yn);

// The location sketch: ground and rock lines, its frame, the grid region and its rows and columns.
void drawSketch(ContourMap &m, const ContourHeader &h, const ContourCase &g);
// The five words beside the sketch's top grid rows; words without a row are left out.
void drawSketchWords(ContourMap &m, const ContourCase &g);

} // namespace zovek
