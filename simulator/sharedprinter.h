// The printer that Print Setup configures and the print commands use, one for the program. It is made
// on first use and deleted when the application object goes.
#pragma once

class QPrinter;

QPrinter& SharedPrinter();
