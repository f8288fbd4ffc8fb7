// Kalmora's own start-up with its command line, the splash's wait set to 0,
// until its window is idle.
#include "IdleProbe.h"
#include "u_DynDnsMain.h"

int main(int argc, char **argv)
{
    ReportIdleAndEnd();
    return Main(argc, argv, std::chrono::milliseconds(0));
}
