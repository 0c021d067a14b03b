/* The test driver's Access route: a connection made on a file with the Access header answers
 * as Microsoft's Access ODBC driver is documented to, not as the SQLite ODBC driver that holds
 * its rows would (see AccessRoute.c). */
#ifndef ORVA_ACCESS_ROUTE_H
#define ORVA_ACCESS_ROUTE_H

/* The connection now reaches a file with the Access header. */
void AccessRouteBegins(void *connection);

#endif
