#pragma once
// Declares a control member whose name is its own identifier.
#define LW_CONTROL(Type, n) Type n{QStringLiteral(#n)}
