#pragma once

// Makes what a program writes to standard output leave it byte for byte. Windows' C runtime
// otherwise turns every "\n" into "\r\n", so a CSV's "\r\n" line ends would arrive doubled.
void useBinaryStandardOutput();
