/* The test driver's Access route: a connection made on a file with the Access header answers
 * as Microsoft's Access ODBC driver is documented to, not as the SQLite ODBC driver that holds
 * its rows would (see AccessRoute.c). */
#ifndef ORVA_ACCESS_ROUTE_H
#define ORVA_ACCESS_ROUTE_H

/* The connection now reaches a file with the Access header. */
void AccessRouteBegins(void *connection);

/* Before connecting to a file with the Access header whose rows are in rowsPath: a file that
 * another program holds whole is refused at once, as the Access driver refuses a file opened
 * exclusively (HY000, native error -1032), rather than waited for. 0 (SQL_SUCCESS) otherwise. */
short AccessRouteRefusesHeldFile(void *connection, const char *rowsPath);

#endif
