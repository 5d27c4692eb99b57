/*
 * Builds the folder from back to front. The front starts at y 12 and covers the sheet from there
 * down, so only the sheet's strip from y 6 to 12 stays in sight.
 */
#include "cabinet/views/shelf/FolderPaper.h"

#include "cabinet/views/View.h"
#include "cabinet/views/shelf/PaperColors.h"

void FolderPaper::paint(Canvas& canvas) const
{
    canvas.fill(Shape::rounded(2), QRectF(0, 4, 30, 40), PaperColors::folderBack());
    canvas.fill(Shape::rounded(CornerRadii{2, 2, 0, 0}), QRectF(2, 0, 13, 6), PaperColors::folderBack());
    canvas.fillRect(QRectF(3, 6, 24, 30), PaperColors::folderSheet());
    canvas.fill(Shape::rounded(CornerRadii{1, 1, 2, 2}), QRectF(0, 12, 30, 32),
                linear({{PaperColors::folderFrontTop(), 0}, {PaperColors::folderFrontBottom(), 1}}, {0.5, 0}, {0.5, 1}));
}
