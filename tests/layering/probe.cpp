// Includes one header of another library; the build decides whether the library the probe
// stands in may see it.
#include PROBE_HEADER

int main()
{
    return 0;
}
