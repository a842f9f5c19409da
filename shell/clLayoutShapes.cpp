/*
 * Holds two replaceable callbacks, one reading a layout's shape and one indexing a layout file,
 * and answers false while the one asked for is not set. Each lives in a function-local static, so
 * it is constructed on first use, even during static initialisation.
 */
#include "shell/clLayoutShapes.h"

namespace {

clLayoutShapeReader& Reader()
{
    static clLayoutShapeReader reader;
    return reader;
}

} // namespace

void SetLayoutShapeReader(clLayoutShapeReader reader)
{
    Reader() = std::move(reader);
}

bool ReadLayoutShape(const char* path, clLayoutShape* shape)
{
    if (!path || !shape || !Reader())
        return false;
    *shape = {};
    return Reader()(path, shape);
}

namespace {

clLayoutFileAdder& Adder()
{
    static clLayoutFileAdder adder;
    return adder;
}

} // namespace

void SetLayoutFileAdder(clLayoutFileAdder adder)
{
    Adder() = std::move(adder);
}

bool AddLayoutToIndex(const char* path, std::string* title)
{
    return path && title && Adder() && Adder()(path, title);
}
