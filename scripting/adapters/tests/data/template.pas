unit test;

procedure Main;
var S : String;
begin
  S:=ActiveEditor.Text;
  ShowMessage(S);
end;

end.
