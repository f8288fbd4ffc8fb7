// Kalmora's own start-up with its command line, until its window is idle.
#include "IdleProbe.h"
#include "u_DynDnsMain.h"

int main(int argc, char **argv)
{
    ReportIdleAndEnd();
    return Main(argc, argv);
}
