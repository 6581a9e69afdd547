#pragma once

#include <QString>

#include <hpdf.h>

#include <memory>

namespace pdf {

// Owns one libharu document and turns its errors into PdfError exceptions. libharu reports an
// error through a C callback; the callback only records it, and the calls below throw once control
// is back in our code, so no exception ever unwinds through libharu's frames.
class HaruDocument
{
public:
    HaruDocument();
    ~HaruDocument();
    HaruDocument(const HaruDocument &) = delete;
    HaruDocument &operator=(const HaruDocument &) = delete;

    HPDF_Doc handle() const { return _doc; }

    // Throws when status, or an error recorded since the last check, tells of a failure.
    void check(HPDF_STATUS status, const QString &action);
    // Throws when a call that returns an object gave none.
    template <typename T> T checked(T object, const QString &action)
    {
        check(object ? HPDF_OK : HPDF_STATUS(HPDF_INVALID_OBJECT), action);
        return object;
    }

private:
    struct Failure
    {
        HPDF_STATUS error = HPDF_OK;
        HPDF_STATUS detail = 0;
    };
    static void recordError(HPDF_STATUS error, HPDF_STATUS detail, void *failure);

    std::unique_ptr<Failure> _failure;
    HPDF_Doc _doc = nullptr;
};

} // namespace pdf
