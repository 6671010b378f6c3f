uses U1;
begin end.
----
unit U1;
uses U2;
end.
----
unit U2;
uses U1;
end.
