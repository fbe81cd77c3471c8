// Outside bytes read as a settings file: never a crash, and what is read is written and
// read back the same, with no line damaged.
#include "fuzzinput.h"

#include "platform/initext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const IniText read = readIniText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const IniText again = readIniText(writeIniText(read.values));
    FUZZ_CHECK(again.values == read.values);
    FUZZ_CHECK(again.damagedLines == 0);
    return 0;
}
