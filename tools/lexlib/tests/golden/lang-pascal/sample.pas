unit Sample;
{$mode objfpc}{$H+}
interface
uses Classes;
type
  EMyError = class(Exception);
  TBar = class;
  TMeta = class of TBar;
  TProc = procedure(X: Integer) of object;
  {$region 'Types'}
  TPoint = packed record
    X, Y: Integer;
    case Kind: Byte of
      0: (A: Integer);
      1: (B: Double);
  end;
  TFoo = class(TObject)
  private
    FName: string;
  public
    constructor Create;
    function GetName: string; virtual;
    property Name: string read FName;
  end;
  {$endregion}
implementation
(* old
   comment *)
constructor TFoo.Create;
begin
  inherited Create;
end;

function TFoo.GetName: string;
var i: Integer;
begin
  {$IFDEF DEBUG}
  WriteLn('it''s', #13#10, $FF, %101, &17, 1.5e-3, 1..10);
  {$ENDIF}
  case i of
    1: Result := 'a';
  else
    Result := '';
  end;
  repeat
    Inc(i);
  until i > 10;
  try
    Result := FName;
  finally
    Free;
  end;
end;

end.
