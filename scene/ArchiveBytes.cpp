// The checked in-memory bytes binary archives are read from.
#include "scene/ArchiveBytes.h"

#include <boost/archive/archive_exception.hpp>

#include <cstring>

namespace Mivo {

namespace {
// Loads run on the main thread; a second thread's load keeps its own report.
thread_local std::string sDamage;
} // namespace

void ReportDamagedData(const char* what)
{
    if (sDamage.empty())
        sDamage = what;
}

std::string TakeDamagedData()
{
    std::string what;
    what.swap(sDamage);
    return what;
}

cArchiveBytes::cArchiveBytes(const std::string& bytes)
{
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
}

std::streamsize cArchiveBytes::xsgetn(char* s, std::streamsize n)
{
    const std::streamsize left = egptr() - gptr();
    // A string's characters, or a fixed array's elements of up to 8 bytes each.
    const bool contents = mLength > 0 && (n == mLength || n == 2 * mLength || n == 4 * mLength || n == 8 * mLength);
    mLength = -1;
    if (n <= 0)
        return 0;
    if (!contents && n == 8 && left >= 8) {
        uint64_t length = 0;
        std::memcpy(&length, gptr(), sizeof(length));
        if (length > static_cast<uint64_t>(left - 8))
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                    "a length beyond the end of the data");
        mLength = static_cast<std::streamsize>(length);
    } else if (!contents && n == 1 && mCheckBooleans && left >= 1 && static_cast<unsigned char>(*gptr()) > 1) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                "a boolean other than 0 or 1");
    }
    const std::streamsize count = n < left ? n : left;
    std::memcpy(s, gptr(), static_cast<size_t>(count));
    setg(eback(), gptr() + count, egptr());
    return count;
}

} // namespace Mivo
